#pragma once

#include "app/data/houserecord.h"
#include "platform/runtime/variant.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace brellix {

// The field of HouseRecord a column fills. Its type is also what the column takes: a whole number of
// 16 bits, an amount of money, a yes/no flag or a one-letter code; std::monostate for the leading
// counter that the program never reads.
using HouseField = std::variant<std::monostate, int16_t HouseRecord::*, platform::Currency HouseRecord::*,
                                bool HouseRecord::*, std::string HouseRecord::*>;

// What a column holds, in the order of HouseField's alternatives.
enum class HouseValueKind { Counter, Integer, Currency, YesNo, Code };

// How a filter pass holds a column for every house: as its 16-bit number, as thousands of an amount
// (with a trait for an amount whose thousands do not fit), or as trait bits (one per code, two for a flag).
enum class FilterPacking : uint8_t { None, Number, Thousands, Traits };

// A column in the details panel: its place among the panel's value labels, its heading, what follows
// the number, and for a code column shown by name the names of its codes (the last one also stands for
// any other code).
struct DetailsEntry {
    int slot = -1; // -1: not shown
    const char* heading = "";
    const char* unit = "";
    std::array<const char*, 3> codeNames{};
};

// The values the sample generator gives a column, both ends included.
struct SampleRange {
    int least = 0;
    int most = 0;
};

// One column of the table Houses, for everything that reads or writes it: the loader and its check,
// the database writer and the CSV import, the grid, the details panel and the sample generator.
struct HouseColumn {
    const char* name; // in the table and in a CSV header
    HouseField field;
    const char* need = ""; // what every row must hold there, for the message about a Null
    int readStep = -1;     // the loader reads the columns by increasing step; -1: never
    const char* gridCaption = "";
    const char* codes = ""; // a code column: the codes its check boxes stand for
    FilterPacking packing = FilterPacking::None;
    DetailsEntry details{};
    SampleRange sample{};
};

// The columns in the order of the table, which the grid's captions and a written database follow.
inline constexpr std::array<HouseColumn, 13> houseColumns = {{
    {.name = "Number", .field = {}, .gridCaption = "Number"},
    {.name = "X", .field = &HouseRecord::X, .need = "an X position", .readStep = 8, .gridCaption = "X Loc"},
    {.name = "Y", .field = &HouseRecord::Y, .need = "a Y position", .readStep = 9, .gridCaption = "Y Loc"},
    {.name = "Style",
     .field = &HouseRecord::Style,
     .need = "a style code",
     .readStep = 6,
     .gridCaption = "Style",
     .codes = "HMC",
     .packing = FilterPacking::Traits,
     .details = {.slot = 0, .heading = "Style:"}},
    {.name = "AskingPrice",
     .field = &HouseRecord::AskingPrice,
     .need = "an asking price",
     .readStep = 0,
     .gridCaption = "Asking Price",
     .packing = FilterPacking::Thousands,
     .details = {.slot = 1, .heading = "Price:"},
     .sample = {59900, 599000}},
    {.name = "Bedrooms",
     .field = &HouseRecord::Bedrooms,
     .need = "a number of bedrooms",
     .readStep = 1,
     .gridCaption = "Bedrooms",
     .packing = FilterPacking::Number,
     .details = {.slot = 5, .heading = "Bedrooms:"},
     .sample = {1, 5}},
    {.name = "FullBath",
     .field = &HouseRecord::FullBath,
     .need = "a number of full baths",
     .readStep = 3,
     .gridCaption = "Full Baths",
     .packing = FilterPacking::Number,
     .details = {.slot = 6, .heading = "Full Baths:"},
     .sample = {1, 4}},
    {.name = "HalfBath",
     .field = &HouseRecord::HalfBath,
     .need = "a number of half baths",
     .readStep = 5,
     .gridCaption = "Half Baths",
     .packing = FilterPacking::Number,
     .details = {.slot = 7, .heading = "Half Baths:"},
     .sample = {0, 2}},
    {.name = "Garage",
     .field = &HouseRecord::Garage,
     .need = "a garage flag",
     .readStep = 4,
     .gridCaption = "Garage",
     .packing = FilterPacking::Traits,
     .details = {.slot = 8, .heading = "Garage:"}},
    {.name = "View",
     .field = &HouseRecord::View,
     .need = "a view flag",
     .readStep = 7,
     .gridCaption = "View",
     .packing = FilterPacking::Traits,
     .details = {.slot = 9, .heading = "View:"}},
    {.name = "FloorArea",
     .field = &HouseRecord::FloorArea,
     .need = "a floor area",
     .readStep = 2,
     .gridCaption = "Floor Area",
     .packing = FilterPacking::Number,
     .details = {.slot = 4, .heading = "Floor Area:", .unit = " sq. ft."},
     .sample = {600, 4500}},
    {.name = "YearBuilt",
     .field = &HouseRecord::YearBuilt,
     .need = "a year of construction",
     .readStep = 10,
     .gridCaption = "Year Built",
     .packing = FilterPacking::Number,
     .details = {.slot = 2, .heading = "Year Built:"},
     .sample = {1980, 2005}},
    {.name = "LotSize",
     .field = &HouseRecord::LotSize,
     .need = "a lot size code",
     .readStep = 11,
     .gridCaption = "Lot Size",
     .codes = "TSL",
     .packing = FilterPacking::Traits,
     .details = {.slot = 3, .heading = "Lot Size:", .codeNames = {"Tiny", "Standard", "Large"}}},
}};

constexpr HouseValueKind kindOf(const HouseColumn& column) {
    return static_cast<HouseValueKind>(column.field.index());
}

// The position of the named column in houseColumns; naming a column that is not there does not compile.
consteval std::size_t columnIndexOf(std::string_view name) {
    for (std::size_t i = 0; i < houseColumns.size(); ++i)
        if (houseColumns[i].name == name)
            return i;
    throw "no such house column";
}

consteval const HouseColumn& houseColumn(std::string_view name) {
    return houseColumns[columnIndexOf(name)];
}

namespace detail {

constexpr std::size_t countColumns(bool (*wanted)(const HouseColumn&)) {
    std::size_t n = 0;
    for (const HouseColumn& column : houseColumns)
        n += wanted(column) ? 1 : 0;
    return n;
}

constexpr bool isRead(const HouseColumn& column) {
    return column.readStep >= 0;
}

} // namespace detail

// How many columns the loader reads, and they in the order it reads them.
inline constexpr std::size_t kReadColumnCount = detail::countColumns(detail::isRead);
inline constexpr std::array<const HouseColumn*, kReadColumnCount> houseColumnsInReadOrder = [] {
    std::array<const HouseColumn*, kReadColumnCount> order{};
    for (const HouseColumn& column : houseColumns)
        if (column.readStep >= 0)
            order.at(std::size_t(column.readStep)) = &column;
    return order;
}();

// How many value labels the details panel has.
inline constexpr int kDetailsCount = [] {
    int most = -1;
    for (const HouseColumn& column : houseColumns)
        most = column.details.slot > most ? column.details.slot : most;
    return most + 1;
}();

// The columns the details panel shows, by their place in it.
inline constexpr std::array<const HouseColumn*, std::size_t(kDetailsCount)> houseColumnsInDetailsOrder = [] {
    std::array<const HouseColumn*, std::size_t(kDetailsCount)> order{};
    for (const HouseColumn& column : houseColumns)
        if (column.details.slot >= 0)
            order.at(std::size_t(column.details.slot)) = &column;
    return order;
}();

// The grid's header format: the columns' captions in table order, separated by " | ".
std::string gridFormatString();

// Converts value into its field of house. Throws RuntimeError of the conversion's kind whose message
// names the value and, for Null, what the row needs instead.
void storeColumn(const HouseColumn& column, const platform::Variant& value, HouseRecord& house);

// "housedata.mdb, row 17, column LotSize: " or, without a column, "housedata.mdb, row 17: ".
std::string rowContext(const std::string& fileName, int row, const char* column = nullptr);

} // namespace brellix
