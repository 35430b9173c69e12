#pragma once

#include "app/data/housecolumns.h"
#include "app/data/houserecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace brellix {

namespace detail {

constexpr bool isPackedNumber(const HouseColumn& column) {
    return column.packing == FilterPacking::Number || column.packing == FilterPacking::Thousands;
}

// The trait bits each column takes, in table order: one per code, two for a flag (with, without),
// one for an amount whose thousands do not fit.
constexpr int traitBitsOf(const HouseColumn& column) {
    if (column.packing == FilterPacking::Thousands)
        return 1;
    if (column.packing != FilterPacking::Traits)
        return 0;
    return kindOf(column) == HouseValueKind::YesNo ? 2 : int(std::string_view(column.codes).size());
}

constexpr int firstTraitBitOf(std::size_t columnIndex) {
    int bit = 0;
    for (std::size_t i = 0; i < columnIndex; ++i)
        bit += traitBitsOf(houseColumns[i]);
    return bit;
}

} // namespace detail

// For each column in table order, the first of its trait bits, and where its numbers are among the
// packed ones (-1: none).
inline constexpr std::array<int, houseColumns.size()> kFirstTraitBit = [] {
    std::array<int, houseColumns.size()> bits{};
    for (std::size_t i = 0; i < houseColumns.size(); ++i)
        bits[i] = detail::firstTraitBitOf(i);
    return bits;
}();
inline constexpr std::array<int, houseColumns.size()> kPackedSlot = [] {
    std::array<int, houseColumns.size()> where{};
    int next = 0;
    for (std::size_t i = 0; i < houseColumns.size(); ++i)
        where[i] = detail::isPackedNumber(houseColumns[i]) ? next++ : -1;
    return where;
}();

// The 16-bit numbers a filter pass reads per house: the columns packed as a number or as thousands.
inline constexpr std::size_t kPackedNumberCount = detail::countColumns(detail::isPackedNumber);

// Where the named column's numbers are among the packed ones.
consteval std::size_t packedSlotOf(std::string_view column) {
    const int slot = kPackedSlot[columnIndexOf(column)];
    if (slot < 0)
        throw "the column is not packed as a number";
    return std::size_t(slot);
}

static_assert(detail::firstTraitBitOf(houseColumns.size()) <= 16, "the traits of a house fit 16 bits");

// What a house is, as bits: for a code column one bit per code a check box stands for (a field holds
// a code only when it is exactly that one-letter string), for a flag one bit for each side, for an
// amount one bit when its thousands do not fit 16 bits. A filter pass hides a house that has a bit the
// controls hide.
// Column index i, code k of its codes; flag set or not; amount that does not fit.
constexpr uint16_t codeTrait(std::size_t column, std::size_t k) {
    return uint16_t(1u << (kFirstTraitBit[column] + int(k)));
}
constexpr uint16_t flagTrait(std::size_t column, bool set) {
    return uint16_t(1u << (kFirstTraitBit[column] + (set ? 0 : 1)));
}
constexpr uint16_t unfitTrait(std::size_t column) {
    return uint16_t(1u << kFirstTraitBit[column]);
}
// The traits of every amount whose thousands do not fit: a pass hides such a house whatever the controls.
inline constexpr uint16_t kUnfitTraits = [] {
    uint16_t traits = 0;
    for (std::size_t i = 0; i < houseColumns.size(); ++i)
        if (houseColumns[i].packing == FilterPacking::Thousands)
            traits = uint16_t(traits | unfitTrait(i));
    return traits;
}();
consteval uint16_t codeTraitOf(std::string_view column, char code) {
    const std::size_t k = std::string_view(houseColumn(column).codes).find(code);
    if (k == std::string_view::npos)
        throw "no such code";
    return codeTrait(columnIndexOf(column), k);
}

// The packed numbers and the traits of one house, as a filter pass reads them.
struct HouseFilterFields {
    std::array<int16_t, kPackedNumberCount> numbers{};
    uint16_t traits = 0;
};

HouseFilterFields filterFieldsOf(const HouseRecord& house);

// HouseFilterFields of every house, one array per packed number and one of traits, element i for
// house i: a filter pass reads each of them for many houses in one vector instruction.
struct HouseFilterColumns {
    std::array<std::vector<int16_t>, kPackedNumberCount> numbers;
    std::vector<uint16_t> traits;

    void clear() { resize(0); }
    void reserve(std::size_t size);
    void resize(std::size_t size);
    void set(std::size_t index, const HouseFilterFields& fields);
    // One more house at the end.
    void append(const HouseFilterFields& fields);
};

// Every house of the database; house i is houses[i] for i from 1 to houseCount, element 0 is unused.
// Before loading, houses has no elements at all. filterFields holds filterFieldsOf(houses[i]) at i,
// stored by the loader beside each record.
// outOfSight lists, in order, the houses whose glyph lies out of the window's sight: a pass counts the
// shown ones among them without looking at every house again.
struct HouseTable {
    std::vector<HouseRecord> houses;
    HouseFilterColumns filterFields;
    std::vector<int16_t> outOfSight;
    int16_t houseCount = 0;
};

} // namespace brellix
