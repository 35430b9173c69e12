/*
 * Reads a house table row by row and sorts its problems into two kinds. A row is rejected when a
 * value cannot be stored in a HouseRecord, its price level cannot be derived, or its number
 * exceeds 16 bits. A row that loads may still hold surprises: values that the window's check
 * boxes, sliders or map cannot properly show. findRejectedRows() drives this, passing each row to
 * checkHouseRow() and then, if it loaded, to surprisesOf().
 */
#include "app/data/housecheck.h"

#include "app/data/hiddenhouses.h"
#include "app/data/housecolumns.h"
#include "app/data/houseloader.h"
#include "app/data/shownvalue.h"
#include "platform/jet/connectionstring.h"
#include "platform/jet/datacontrol.h"
#include "platform/runtime/runtimeerror.h"

#include <limits>
#include <string_view>

namespace brellix {
namespace {

using platform::RuntimeError;

// Accepts exactly one character out of codes; an empty, longer or unlisted code is reported.
void checkCode(const std::string& column, const std::string& code, std::string_view codes,
               std::vector<SurprisingValue>& found) {
    if (code.size() == 1 && codes.find(code[0]) != std::string_view::npos)
        return;
    std::string boxes;
    // Joins the codes as a phrase: "ABC" would become "A, B and C", and a single code stands
    // alone.
    for (std::size_t i = 0; i < codes.size(); ++i)
        boxes += std::string(i == 0 ? "" : i + 1 == codes.size() ? " and " : ", ") + codes[i];
    found.push_back({column, shownText(code),
                     "no " + column + " check box stands for it (they stand for " + boxes +
                         "), so none can hide this house"});
}

} // namespace

bool checkHouseRow(int row, const HouseFieldSource& field, HouseRecord& house,
                   std::vector<RejectedRow>& rejected) {
    // The list gathers rejections from earlier rows too, so growth since this point tells whether
    // this row failed.
    const std::size_t before = rejected.size();
    if (row > std::numeric_limits<int16_t>::max()) { // the loader counts houses in 16 bits
        rejected.push_back(
            {row, "", "", "the table holds more than 32767 houses; the house count overflows here"});
        return false;
    }
    for (const HouseColumn* column : houseColumnsInReadOrder) {
        // Read outside the try so that the handler can still show the value. An error from the
        // read itself goes to the caller and is not listed as a rejection.
        const platform::Variant value = field(column->name);
        try {
            storeColumn(*column, value, house);
            // The window derives the glyph's price level while loading; a level beyond 16 bits fails there.
            if (column == &houseColumn("AskingPrice"))
                priceLevelOf(house.AskingPrice);
        } catch (const RuntimeError& error) {
            // The loop goes on after a failure, so one row can be listed once for each bad column.
            rejected.push_back({row, column->name, shownValue(value), error.what()});
        }
    }
    return rejected.size() == before;
}

std::vector<SurprisingValue> surprisesOf(const HouseRecord& house) {
    std::vector<SurprisingValue> found;
    // Picks the text columns that have a list of codes: get_if gives null for fields of other
    // types, and an empty list is skipped.
    for (const HouseColumn& column : houseColumns)
        if (const auto* code = std::get_if<std::string HouseRecord::*>(&column.field); code && *column.codes)
            checkCode(column.name, house.*(*code), column.codes, found);
    const platform::Currency& price = house.AskingPrice;
    // Currency counts 10,000 ticks to the dollar. A top of 500 thousand would be 5,000,000,000
    // ticks, beyond 32 bits, hence the 64-bit product. A price exactly at the top passes.
    if (price < platform::Currency::fromTicks(0) ||
        price > platform::Currency::fromTicks(std::int64_t{kMostThousandsOnPriceSlider} * 1000 * 10'000))
        found.push_back({"AskingPrice", price.toText(),
                         "the price slider runs from $0 to $" + std::to_string(kMostThousandsOnPriceSlider) +
                             ",000, so it can never show this house"});
    if (house.YearBuilt < kLeastYearOnSlider)
        found.push_back({"YearBuilt", std::to_string(house.YearBuilt),
                         "the year slider starts at " + std::to_string(kLeastYearOnSlider) +
                             ", so it can never show this house"});
    const auto offTheMap = [](const char* axis, int size) {
        return "the house lies off the " + std::to_string(kMapWidth) + " × " + std::to_string(kMapHeight) +
               " map (" + axis + " 0 to " + std::to_string(size - 1) + ")";
    };
    if (house.X < 0 || house.X >= kMapWidth)
        found.push_back({"X", std::to_string(house.X), offTheMap("X", kMapWidth)});
    if (house.Y < 0 || house.Y >= kMapHeight)
        found.push_back({"Y", std::to_string(house.Y), offTheMap("Y", kMapHeight)});
    // This adds nothing for a house already reported off the map, so no house gets both messages.
    for (SurprisingValue& hidden : hiddenPlaceOf(house))
        found.push_back(std::move(hidden));
    return found;
}

std::vector<RejectedRow> findRejectedRows(const std::string& mdbPath,
                                          std::vector<std::pair<int, SurprisingValue>>* surprises) {
    platform::jet::DataControl control;
    useHouseTable(control, platform::jet::ConnectionString::forJetDatabase(mdbPath).toString());
    platform::jet::Recordset& houses = control.recordset();
    // Reads from the record the set stands on, so what it returns changes with each moveNext().
    const HouseFieldSource field = [&houses](const char* column) { return houses.fields(column).value(); };
    std::vector<RejectedRow> rejected;
    for (int row = 1; !houses.eof(); ++row) {
        HouseRecord house;
        // The check stands first because it must run even when the caller wants no surprises. A
        // rejected row is not examined further, as its record may be partly filled.
        if (checkHouseRow(row, field, house, rejected) && surprises) {
            for (SurprisingValue& s : surprisesOf(house))
                surprises->emplace_back(row, std::move(s));
        }
        houses.moveNext();
    }
    return rejected;
}

} // namespace brellix
