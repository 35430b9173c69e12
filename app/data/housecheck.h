#pragma once

#include "app/data/houserecord.h"
#include "platform/runtime/variant.h"

#include <functional>
#include <string>
#include <vector>

namespace brellix {

// A row the loader would refuse, and why.
struct RejectedRow {
    int row;            // counted from 1 in the order the database delivers them
    std::string column; // empty when the row as a whole is refused (more than 32,767 rows)
    std::string value;  // as error messages show it (shownValue): Null, "abc", 32768
    std::string reason;
};

// A value that loads, but that the window can never show as a user would expect.
struct SurprisingValue {
    std::string column;
    std::string value; // as shownValue gives it
    std::string why;
};

// What the window can show: the size of the map picture the houses are placed on, and the year
// slider's least value and the price slider's top as its layout and start-up set them (a window test
// holds these two to the window's own).
constexpr int kMapWidth = 640;
constexpr int kMapHeight = 702;
constexpr int kLeastYearOnSlider = 1980;
constexpr int kMostThousandsOnPriceSlider = 500;

// The value of the named column in the row being checked.
using HouseFieldSource = std::function<platform::Variant(const char* column)>;

// The loader's rules for row number row, with its values from field: the house count's 16-bit
// limit, every column's conversion and the glyph's price level. Appends one RejectedRow per problem
// and stores what converts into house; true when the row loads.
bool checkHouseRow(int row, const HouseFieldSource& field, HouseRecord& house,
                   std::vector<RejectedRow>& rejected);

// What in a loadable house no control can ever hide or show: a Style or LotSize without a check
// box, a price outside the price slider, a year before the year slider's least value, a position off
// the 640 × 702 map or out of the window's sight (hiddenPlaceOf).
std::vector<SurprisingValue> surprisesOf(const HouseRecord& house);

// Every row of the table Houses that loading would reject, by the loader's own conversions, the price
// level included; like the loader it reads no further than row 32,768, the first one too many. Problems
// of the whole file (missing, not a Jet database, no table Houses, a column missing from the table,
// rows lost to damage) throw RuntimeError instead. surprises, when given, receives the surprising
// values of the rows that load, with their row numbers.
std::vector<RejectedRow> findRejectedRows(const std::string& mdbPath,
                                          std::vector<std::pair<int, SurprisingValue>>* surprises = nullptr);

} // namespace brellix
