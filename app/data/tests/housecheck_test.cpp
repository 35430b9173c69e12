/*
 * Checks the price level calculation against a table of tick amounts, and findRejectedRows against
 * database files written into temporary folders. The file tests start from sample rows, change
 * chosen cells or the table's name through the callback of writeHouses, and compare what comes
 * back. Bad cells are expected as a list of entries, while a missing file or a missing table has
 * to end in a RuntimeError.
 */
#include "app/data/housecheck.h"
#include "app/data/houserecord.h"
#include "app/data/tests/housefixture.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <tuple>

using brellix::RejectedRow;
using housedb::Cell;
using housedb::ColumnType;
using housedb::TableData;
using platform::Currency;
using platform::ErrorKind;
using platform::RuntimeError;

namespace brellix {
// Lets GoogleTest print a rejected row readably in a failure. It finds the function by
// argument-dependent lookup, so it has to stay in the namespace of RejectedRow.
void PrintTo(const RejectedRow& r, std::ostream* out) {
    *out << "{row " << r.row << ", " << r.column << ", " << r.value << ", " << r.reason << "}";
}
} // namespace brellix

namespace {

struct LevelCase {
    int64_t ticks;
    std::optional<int16_t> level; // nullopt: overflow
};

class PriceLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(PriceLevel, IsHundredThousandsRoundedDown) {
    const LevelCase& c = GetParam();
    if (c.level) {
        EXPECT_EQ(brellix::priceLevelOf(Currency::fromTicks(c.ticks)), *c.level);
        return;
    }
    // For an amount without a level the call has to throw. ADD_FAILURE runs only if it returned;
    // the handler then checks the kind and that the message quotes the amount.
    try {
        brellix::priceLevelOf(Currency::fromTicks(c.ticks));
        ADD_FAILURE() << "no overflow for " << Currency::fromTicks(c.ticks);
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::Overflow);
        EXPECT_NE(std::string(error.what()).find(Currency::fromTicks(c.ticks).toText()), std::string::npos);
    }
}

// Ticks are ten-thousandths, so 1000000000 ticks are 100000 and exactly level 1, while 999999900
// are 99999.99 and still level 0. Rounding goes down, not towards zero: -100 ticks, or -0.01, give
// -1. The largest amounts probe the 16-bit range: one tick below -32768000000000 would already be
// level -32769.
INSTANTIATE_TEST_SUITE_P(
    Table, PriceLevel,
    testing::Values(LevelCase{999999900, 0}, LevelCase{1000000000, 1}, LevelCase{2999990000, 2},
                    LevelCase{3000000000, 3}, LevelCase{12500000000, 12}, LevelCase{32767999999999, 32767},
                    LevelCase{32768000000000, std::nullopt}, LevelCase{-100, -1},
                    LevelCase{-32768000000000, -32768}, LevelCase{-32768000000001, std::nullopt}),
    [](const auto& info) { return "Ticks_" + platform::testing::spelledNumber(info.param.ticks); });

TEST(FindRejectedRows, CleanFileHasNone) {
    datatest::TempFolder folder;
    EXPECT_TRUE(brellix::findRejectedRows(datatest::writeHouses(folder, 50)).empty());
}

TEST(FindRejectedRows, ListsEveryRejectedCellWithRowColumnValueAndReason) {
    datatest::TempFolder folder;
    const std::string path = datatest::writeHouses(folder, 6, [](TableData& table) {
        // Bedrooms has to be a text column to hold "abc", and X a Long column to hold 40000, which
        // is beyond the 16-bit range.
        datatest::retypeColumn(table, "Bedrooms", ColumnType::Text);
        datatest::retypeColumn(table, "X", ColumnType::Long);
        datatest::cellOf(table, 2, "LotSize") = Cell{};
        datatest::cellOf(table, 3, "Bedrooms") = std::string("abc");
        datatest::cellOf(table, 4, "AskingPrice") = housedb::CurrencyTicks{32768000000000};
        datatest::cellOf(table, 5, "X") = int64_t{40000};
        datatest::cellOf(table, 5, "Style") = Cell{};
        // A lower-case style is not a reason to reject a row, so row 6 is missing from the
        // expected list.
        datatest::cellOf(table, 6, "Style") = std::string("h");
    });
    const std::vector<RejectedRow> rejected = brellix::findRejectedRows(path);
    std::vector<std::tuple<int, std::string, std::string>> found;
    for (const RejectedRow& r : rejected) {
        found.emplace_back(r.row, r.column, r.value);
        EXPECT_FALSE(r.reason.empty());
    }
    // Row 5 has two bad cells and gives two entries. Style comes before X although the fixture
    // sets X first, because the entries follow the order in which columns are read.
    EXPECT_EQ(found, (std::vector<std::tuple<int, std::string, std::string>>{{2, "LotSize", "Null"},
                                                                             {3, "Bedrooms", "\"abc\""},
                                                                             {4, "AskingPrice", "3276800000"},
                                                                             {5, "Style", "Null"},
                                                                             {5, "X", "40000"}}));
    // Stops the test on a wrong count, since the lines below index into the list. The price in row
    // 4 is 3276800000, which divided by 100000 is level 32768, one too many for 16 bits.
    ASSERT_EQ(rejected.size(), 5u);
    EXPECT_EQ(rejected[0].reason, "the value is Null; every row needs a lot size code");
    EXPECT_NE(rejected[2].reason.find("price level 32768"), std::string::npos) << rejected[2].reason;
}

TEST(FindRejectedRows, WholeFileProblemsThrow) {
    datatest::TempFolder folder;
    try {
        brellix::findRejectedRows(folder.file("housedata.mdb"));
        ADD_FAILURE() << "no error for a missing file";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::FileNotFound);
    }
    // The file itself is valid here and opens; only the table name differs, so the error has to
    // come from looking for Houses.
    const std::string path = datatest::writeHouses(folder, 1, [](TableData& table) { table.name = "Homes"; });
    try {
        brellix::findRejectedRows(path);
        ADD_FAILURE() << "no error for a file without Houses";
    } catch (const RuntimeError& error) {
        EXPECT_NE(std::string(error.what()).find("has no table 'Houses'"), std::string::npos) << error.what();
    }
}

} // namespace
