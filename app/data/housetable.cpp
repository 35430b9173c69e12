/*
 * Packs a house into the 16-bit numbers and trait bits a filter pass reads, and keeps them column
 * by column. filterFieldsOf runs every entry of houseColumns through Pack, whose overload for the
 * field's type fills a number slot, sets bits or does nothing. HouseFilterColumns spreads the
 * result over parallel vectors, whose lengths stay equal because each method that changes them
 * treats all alike.
 */
#include "app/data/housetable.h"

#include <string_view>
#include <utility>

namespace brellix {
namespace {

// The packed number and the traits one column gives a house.
struct Pack {
    const HouseRecord& house;
    const HouseColumn& column;
    std::size_t index;
    HouseFilterFields& fields;

    void operator()(std::monostate) const {}
    void operator()(int16_t HouseRecord::*field) const { number(house.*field); }
    void operator()(platform::Currency HouseRecord::*field) const {
        const std::optional<int16_t> thousands = priceInThousandsOf(house.*field);
        // A misfit leaves 0 in the slot, the same as a price of nothing; only the bit set below
        // tells them apart.
        number(thousands.value_or(0));
        if (!thousands)
            fields.traits |= unfitTrait(index);
    }
    void operator()(bool HouseRecord::*field) const {
        if (column.packing == FilterPacking::Traits)
            fields.traits |= flagTrait(index, house.*field);
    }
    void operator()(std::string HouseRecord::*field) const {
        const std::string& code = house.*field;
        const std::string_view codes = column.codes;
        // An empty, longer or unlisted code sets no bit. For LotSize "S", k is 1 and the column's
        // bits start at 8, so bit 9 is set.
        if (column.packing == FilterPacking::Traits && code.size() == 1 &&
            codes.find(code[0]) != std::string_view::npos)
            fields.traits |= codeTrait(index, codes.find(code[0]));
    }

    void number(int16_t value) const {
        // X and Y also arrive here, but their slot is -1, so they are not packed.
        if (kPackedSlot[index] >= 0)
            fields.numbers[std::size_t(kPackedSlot[index])] = value;
    }
};

} // namespace

// One column's packing with its field known when compiling: the member read straight, no visit.
template <std::size_t I> void packColumn(const HouseRecord& house, HouseFilterFields& fields) {
    constexpr const HouseField& field = houseColumns[I].field;
    const Pack pack{house, houseColumns[I], I, fields};
    pack(std::get<field.index()>(field));
}

HouseFilterFields filterFieldsOf(const HouseRecord& house) {
    HouseFilterFields fields;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (packColumn<I>(house, fields), ...);
    }
    (std::make_index_sequence<houseColumns.size()>());
    return fields;
}

void HouseFilterColumns::reserve(std::size_t size) {
    for (std::vector<int16_t>& column : numbers)
        column.reserve(size);
    traits.reserve(size);
}

void HouseFilterColumns::resize(std::size_t size) {
    for (std::vector<int16_t>& column : numbers)
        column.resize(size);
    traits.resize(size);
}

// Overwrites in place, so i must already be below the size.
void HouseFilterColumns::set(std::size_t i, const HouseFilterFields& fields) {
    for (std::size_t slot = 0; slot < kPackedNumberCount; ++slot)
        numbers[slot][i] = fields.numbers[slot];
    traits[i] = fields.traits;
}

void HouseFilterColumns::append(const HouseFilterFields& fields) {
    for (std::size_t slot = 0; slot < kPackedNumberCount; ++slot)
        numbers[slot].push_back(fields.numbers[slot]);
    traits.push_back(fields.traits);
}

} // namespace brellix
