/*
 * Runs the house loader and the row check on database files that the tests write into temporary
 * folders, from an empty table to one past the row limit. The tests change cells, retype or remove
 * columns, zero pages or patch a byte, then compare the loaded records, or the kind and text of
 * the RuntimeError. The cases in cellCases run twice: once against their own expectation, and once
 * to compare loadHouses with a plain reading through storeColumn. The tests on the largest tables
 * share files written once for their suite.
 */
#include "app/data/housecheck.h"
#include "app/data/houseloader.h"
#include "app/data/tests/housefixture.h"
#include "platform/jet/connectionstring.h"
#include "platform/jet/datacontrol.h"
#include "platform/jet/tests/jetpages.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/filelimitscope.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

using brellix::HouseRecord;
using brellix::HouseTable;
using housedb::Cell;
using housedb::ColumnType;
using housedb::TableData;
using platform::Currency;
using platform::ErrorKind;
using platform::RuntimeError;

namespace {

// Returns the error that loading raises, so that a test can examine it outside a handler. The
// table belongs to the caller, who can still see which rows were loaded before the failure. If
// nothing is thrown, the test is marked as failed and a placeholder error is returned, which lets
// the caller's own checks go on.
RuntimeError loadError(const std::string& path, HouseTable& table) {
    try {
        brellix::loadHouses(path, table);
    } catch (const RuntimeError& error) {
        return error;
    }
    ADD_FAILURE() << "loading " << path << " raised no error";
    return RuntimeError(ErrorKind::InvalidProcedureCall, "");
}

// Looks the cell up by column name, so the expectation does not depend on the order of the layout.
// std::get throws if the cell holds another type, which includes an empty cell.
int64_t integerCell(const std::vector<Cell>& row, const TableData& layout, std::string_view column) {
    return std::get<int64_t>(row[layout.indexOf(column)]);
}

// The record that sampleHouseRow(n) must load into.
HouseRecord expectedHouse(int n) {
    const TableData layout = housedb::housesTable();
    const std::vector<Cell> row = housedb::sampleHouseRow(n);
    HouseRecord house;
    house.X = static_cast<int16_t>(integerCell(row, layout, "X"));
    house.Y = static_cast<int16_t>(integerCell(row, layout, "Y"));
    house.Style = std::get<std::string>(row[layout.indexOf("Style")]);
    // Ticks are carried over as integers, so the comparison of prices involves no rounding.
    house.AskingPrice =
        Currency::fromTicks(std::get<housedb::CurrencyTicks>(row[layout.indexOf("AskingPrice")]).ticks);
    house.Bedrooms = static_cast<int16_t>(integerCell(row, layout, "Bedrooms"));
    house.FullBath = static_cast<int16_t>(integerCell(row, layout, "FullBath"));
    house.HalfBath = static_cast<int16_t>(integerCell(row, layout, "HalfBath"));
    house.Garage = std::get<bool>(row[layout.indexOf("Garage")]);
    house.View = std::get<bool>(row[layout.indexOf("View")]);
    house.FloorArea = static_cast<int16_t>(integerCell(row, layout, "FloorArea"));
    house.YearBuilt = static_cast<int16_t>(integerCell(row, layout, "YearBuilt"));
    house.LotSize = std::get<std::string>(row[layout.indexOf("LotSize")]);
    return house;
}

// Compares field by field so that a failure names the field that differs. A new field of
// HouseRecord has to be added here and in expectedHouse, or the tests will not look at it.
void expectSameHouse(const HouseRecord& actual, const HouseRecord& expected) {
    EXPECT_EQ(actual.X, expected.X);
    EXPECT_EQ(actual.Y, expected.Y);
    EXPECT_EQ(actual.Style, expected.Style);
    EXPECT_EQ(actual.AskingPrice, expected.AskingPrice);
    EXPECT_EQ(actual.Bedrooms, expected.Bedrooms);
    EXPECT_EQ(actual.FullBath, expected.FullBath);
    EXPECT_EQ(actual.HalfBath, expected.HalfBath);
    EXPECT_EQ(actual.Garage, expected.Garage);
    EXPECT_EQ(actual.View, expected.View);
    EXPECT_EQ(actual.FloorArea, expected.FloorArea);
    EXPECT_EQ(actual.YearBuilt, expected.YearBuilt);
    EXPECT_EQ(actual.LotSize, expected.LotSize);
}

TEST(HouseLoader, EmptyTableLeavesNoHouses) {
    datatest::TempFolder folder;
    HouseTable table;
    int hookCalls = 0;
    brellix::loadHouses(datatest::writeHouses(folder, 0), table,
                        [&](int16_t, const HouseRecord&) { ++hookCalls; });
    EXPECT_EQ(table.houseCount, 0);
    // With no rows there is not even the unused element 0, so code that skips the first element
    // has to check for an empty vector first.
    EXPECT_TRUE(table.houses.empty());
    EXPECT_EQ(hookCalls, 0);
}

TEST(HouseLoader, FirstRowIsHouseOneAndHookSeesEachRowOnce) {
    datatest::TempFolder folder;
    HouseTable table;
    std::vector<int16_t> hooked;
    brellix::loadHouses(datatest::writeHouses(folder, 3), table,
                        [&](int16_t index, const HouseRecord& house) {
                            // The hook runs once the record is in the table: for index 2 the
                            // vector already has three elements, and the reference is to the
                            // stored record, not to a copy. That address can change with a later
                            // row, when the vector grows.
                            hooked.push_back(index);
                            EXPECT_EQ(table.houses.size(), static_cast<size_t>(index) + 1);
                            EXPECT_EQ(&house, &table.houses[static_cast<size_t>(index)]);
                        });
    EXPECT_EQ(hooked, (std::vector<int16_t>{1, 2, 3}));
    ASSERT_EQ(table.houseCount, 3);
    ASSERT_EQ(table.houses.size(), 4u);
    // Element 0 stays a default record, so that house n is found at index n and three houses take
    // four elements.
    expectSameHouse(table.houses[0], HouseRecord{});
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        expectSameHouse(table.houses[static_cast<size_t>(n)], expectedHouse(n));
    }
}

TEST(HouseLoader, LoadingAgainStartsFromAnEmptyTable) {
    datatest::TempFolder folder;
    HouseTable table;
    // Leftovers of an earlier load: appending to these ten elements would leave twelve or more,
    // while a fresh start gives two houses and the unused element 0.
    table.houses.resize(10);
    table.houseCount = 9;
    brellix::loadHouses(datatest::writeHouses(folder, 2), table);
    EXPECT_EQ(table.houseCount, 2);
    EXPECT_EQ(table.houses.size(), 3u);
}

// One fixture of the largest table shared by the tests that need it: writing it takes a while.
class LargestTable : public testing::Test {
protected:
    // Runs once before the first test of the suite. Each file gets a folder of its own because
    // writeHouses gives them all the same file name. The tests only read these files; a test that
    // changed one would affect those that run after it.
    static void SetUpTestSuite() {
        sFolder = new datatest::TempFolder("32768");
        sPath = datatest::writeHouses(*sFolder, 32768);
        sFolderOf32767 = new datatest::TempFolder("32767");
        sPathOf32767 = datatest::writeHouses(*sFolderOf32767, 32767);
        sFolderPastTheLimit = new datatest::TempFolder("33000");
        sPathPastTheLimit = writeDamagedPastTheLimit(*sFolderPastTheLimit);
    }
    // The folders are held by plain pointers, so they are released here, after the last test of
    // the suite, and not during the destruction of static objects.
    static void TearDownTestSuite() {
        delete sFolder;
        delete sFolderOf32767;
        delete sFolderPastTheLimit;
    }

    // 33,000 rows, and a data page that starts past row 32,768 zeroed: read in full, the table is
    // damaged; read no further than the first row too many, it is only too large.
    static std::string writeDamagedPastTheLimit(const datatest::TempFolder& folder) {
        const std::string path = datatest::writeHouses(folder, 33000);
        jettest::JetPages pages(path);
        std::uint32_t rowsBefore = 0;
        for (std::size_t page : pages.dataPages()) {
            // Tested before the page's own rows are added, so the page zeroed starts at row 32769
            // or later. Row 32768, the first one too many, stays readable, and the loader can
            // report the overflow before it meets the damage.
            if (rowsBefore >= 32768) {
                pages.zero(page);
                break;
            }
            rowsBefore += pages.rowsOnPage(page);
        }
        pages.save();
        return path;
    }

    static inline datatest::TempFolder* sFolder = nullptr;
    static inline datatest::TempFolder* sFolderOf32767 = nullptr;
    static inline datatest::TempFolder* sFolderPastTheLimit = nullptr;
    static inline std::string sPath;
    static inline std::string sPathOf32767;
    static inline std::string sPathPastTheLimit;
};

TEST_F(LargestTable, Loads32767RowsGrowingGeometrically) {
    HouseTable table;
    // Each distinct capacity stands for one reallocation. A vector that doubles from 1 to 32768
    // passes through 16 capacities, well below the limit of 40.
    std::set<size_t> capacities;
    // Gathered in one flag so that a wrong size is reported once and not for thousands of rows.
    bool sizeAlwaysExact = true;
    brellix::loadHouses(sPathOf32767, table, [&](int16_t index, const HouseRecord&) {
        capacities.insert(table.houses.capacity());
        sizeAlwaysExact = sizeAlwaysExact && table.houses.size() == static_cast<size_t>(index) + 1;
    });
    // The count is the highest that 16 bits hold; the vector has one element more because of the
    // unused element 0.
    EXPECT_EQ(table.houseCount, 32767);
    EXPECT_EQ(table.houses.size(), 32768u);
    EXPECT_TRUE(sizeAlwaysExact);
    // Geometric growth reallocates a few dozen times at most; growing by one element would 32767 times.
    EXPECT_LT(capacities.size(), 40u);
    expectSameHouse(table.houses[32767], expectedHouse(32767));
}

// The index of a house is an int16_t, so row 32768 has no valid index. The error has to name that
// row, and the 32767 houses before it remain in the table.
TEST_F(LargestTable, Row32768Overflows) {
    HouseTable table;
    const RuntimeError error = loadError(sPath, table);
    EXPECT_EQ(error.kind(), ErrorKind::Overflow);
    EXPECT_NE(std::string(error.what()).find("housedata.mdb, row 32768: "), std::string::npos)
        << error.what();
    EXPECT_EQ(table.houseCount, 32767);
}

TEST_F(LargestTable, CheckRejectsOnlyRow32768) {
    const std::vector<brellix::RejectedRow> rejected = brellix::findRejectedRows(sPath);
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(rejected[0].row, 32768);
    // The column is empty because the row as a whole is refused, not one of its cells.
    EXPECT_EQ(rejected[0].column, "");
    EXPECT_NE(rejected[0].reason.find("more than 32767"), std::string::npos) << rejected[0].reason;
}

TEST_F(LargestTable, ReadingStopsAtTheFirstRowPastTheLimit) {
    // Reads all the rows without the loader to prove that the damage can be noticed. Without this
    // step the Overflow expected below would say nothing about where reading stops, since an
    // undamaged file of 33000 rows raises it as well.
    platform::jet::DataControl everyRow;
    everyRow.setConnectionString(
        platform::jet::ConnectionString::forJetDatabase(sPathPastTheLimit).toString());
    everyRow.setRecordSource("select * from Houses");
    // The recordset is fetched inside the lambda, so an error raised on opening it counts as well
    // as one raised by moveNext.
    const auto readEveryRow = [&everyRow] {
        for (auto& houses = everyRow.recordset(); !houses.eof();)
            houses.moveNext();
    };
    EXPECT_THROW(readEveryRow(), RuntimeError) << "the fixture's damage must show when every row is read";

    HouseTable table;
    const RuntimeError error = loadError(sPathPastTheLimit, table);
    // The kind tells the two outcomes apart: Overflow means that reading stopped at row 32768,
    // while BadFileFormat would mean that it went on into the zeroed page.
    EXPECT_EQ(error.kind(), ErrorKind::Overflow) << error.what();
    EXPECT_NE(std::string(error.what()).find("housedata.mdb, row 32768: "), std::string::npos)
        << error.what();

    // The check has to stop at the same row. Had it read on, it would throw here instead of
    // returning a single entry.
    const std::vector<brellix::RejectedRow> rejected = brellix::findRejectedRows(sPathPastTheLimit);
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(rejected[0].row, 32768);
}

// A zeroed data page of a 200-row table: mdbtools skips it with a warning, and neither the loader nor
// the check may go on with the rows that are left.
TEST(HouseLoader, ADamagedPageStopsLoadingAndTheCheck) {
    datatest::TempFolder folder;
    const std::string path = datatest::writeHouses(folder, 200);
    std::uint32_t lost = 0;
    {
        jettest::JetPages pages(path);
        // The number of rows the page held goes into the expected message: if it were 30, the
        // message would have to say that 170 could be read.
        lost = pages.zeroDataPage(1);
        pages.save();
    }
    // Ends just before the page number, so only the beginning of each message is compared. Loader
    // and check have to give the same account of the damage.
    const std::string says = "the database " + path +
                             " is damaged: the table 'Houses' holds 200 rows by its definition, but " +
                             std::to_string(200 - lost) + " could be read (mdbtools: warning: page ";
    HouseTable table;
    const RuntimeError error = loadError(path, table);
    EXPECT_EQ(error.kind(), ErrorKind::BadFileFormat);
    EXPECT_EQ(std::string(error.what()).substr(0, says.size()), says);
    try {
        brellix::findRejectedRows(path);
        ADD_FAILURE() << "the check passed a damaged file";
    } catch (const RuntimeError& checkError) {
        EXPECT_EQ(std::string(checkError.what()).substr(0, says.size()), says);
    }
}

// One cell of row 2 changed, possibly with its column's type: what the loader makes of it.
struct CellCase {
    const char* name;
    const char* column;
    // Without a value the column keeps the type of the standard layout.
    std::optional<ColumnType> columnType;
    Cell value;
    // A case sets either this or error: the test calls check only if error is empty.
    std::function<void(const HouseRecord&)> check; // when it loads
    std::optional<ErrorKind> error;                // when it does not
    const char* valueShown = "";                   // how the error message names the value
};

// Makes GoogleTest print the name of a case; without it a failure would show the raw bytes of the
// struct.
void PrintTo(const CellCase& c, std::ostream* out) {
    *out << c.name;
}

// Three houses, the second's cell as the case gives it (its column retyped first where it says so).
std::string housesWithCell(const datatest::TempFolder& folder, const CellCase& c) {
    return datatest::writeHouses(folder, 3, [&](TableData& table) {
        // retypeColumn converts all the cells already in the column. Setting the value first would
        // let it convert that one too, for example a number into text.
        if (c.columnType)
            datatest::retypeColumn(table, c.column, *c.columnType);
        datatest::cellOf(table, 2, c.column) = c.value;
    });
}

// Two tests use this fixture, so a new entry in cellCases is checked against its own expectation
// and also on both ways of reading.
class HouseCell : public testing::TestWithParam<CellCase> {};

TEST_P(HouseCell, ConvertsOrNamesRowColumnAndValue) {
    const CellCase& c = GetParam();
    datatest::TempFolder folder;
    const std::string path = housesWithCell(folder, c);
    HouseTable table;
    // A case that should load is checked through its function on element 2, which is row 2 because
    // element 0 is unused. An unexpected error escapes from loadHouses and fails the test.
    if (!c.error) {
        brellix::loadHouses(path, table);
        ASSERT_EQ(table.houseCount, 3);
        c.check(table.houses[2]);
        return;
    }
    const RuntimeError error = loadError(path, table);
    EXPECT_EQ(error.kind(), *c.error) << error.what();
    // The row and column have to open the message, so the prefix is compared at position 0; the
    // value may stand anywhere after it.
    const std::string prefix = std::string("housedata.mdb, row 2, column ") + c.column + ": ";
    EXPECT_EQ(std::string(error.what()).substr(0, prefix.size()), prefix) << error.what();
    EXPECT_NE(std::string(error.what()).find(c.valueShown), std::string::npos) << error.what();
}

// Builds a case that has to load: error stays empty, and that is what the tests branch on.
CellCase loads(const char* name, const char* column, std::optional<ColumnType> type, Cell value,
               std::function<void(const HouseRecord&)> check) {
    return {name, column, type, std::move(value), std::move(check), std::nullopt, ""};
}

// Builds a case that has to fail. The check function stays empty and must not be called, since
// calling an empty std::function throws.
CellCase fails(const char* name, const char* column, std::optional<ColumnType> type, Cell value,
               ErrorKind error, const char* valueShown) {
    return {name, column, type, std::move(value), {}, error, valueShown};
}

// Halves go to the even neighbour, so 2.5 loads as 2 but 3.5 as 4. A number other than zero is
// true for a yes/no field. The byte 255 has to stay 255, since taken as signed it would be -1. The
// price 149999.5 becomes 1499995000 ticks. An empty text is a valid style or lot size, whereas
// Null is refused in the fields tried here. The floor area of 40000 fits its Long column but not
// the 16-bit field, whose maximum is 32767.
const CellCase cellCases[] = {
    loads("BedroomsDoubleHalfDown", "Bedrooms", ColumnType::Double, 2.5,
          [](const HouseRecord& h) { EXPECT_EQ(h.Bedrooms, 2); }),
    loads("BedroomsDoubleHalfUp", "Bedrooms", ColumnType::Double, 3.5,
          [](const HouseRecord& h) { EXPECT_EQ(h.Bedrooms, 4); }),
    loads("GarageNumberFive", "Garage", ColumnType::Integer, int64_t{5},
          [](const HouseRecord& h) { EXPECT_TRUE(h.Garage); }),
    loads("GarageNumberZero", "Garage", ColumnType::Long, int64_t{0},
          [](const HouseRecord& h) { EXPECT_FALSE(h.Garage); }),
    loads("ViewByteOne", "View", ColumnType::Byte, int64_t{1},
          [](const HouseRecord& h) { EXPECT_TRUE(h.View); }),
    loads("LowerCaseStyleKept", "Style", std::nullopt, std::string("h"),
          [](const HouseRecord& h) { EXPECT_EQ(h.Style, "h"); }),
    loads("EmptyStyle", "Style", std::nullopt, std::string(),
          [](const HouseRecord& h) { EXPECT_EQ(h.Style, ""); }),
    loads("EmptyLotSize", "LotSize", std::nullopt, std::string(),
          [](const HouseRecord& h) { EXPECT_EQ(h.LotSize, ""); }),
    loads("YearAsText", "YearBuilt", ColumnType::Text, std::string("1987"),
          [](const HouseRecord& h) { EXPECT_EQ(h.YearBuilt, 1987); }),
    loads("PriceAsDouble", "AskingPrice", ColumnType::Double, 149999.5,
          [](const HouseRecord& h) { EXPECT_EQ(h.AskingPrice, Currency::fromTicks(1499995000)); }),
    loads("PriceAsText", "AskingPrice", ColumnType::Text, std::string("150000"),
          [](const HouseRecord& h) { EXPECT_EQ(h.AskingPrice, Currency::fromTicks(1500000000)); }),
    loads("XLeast", "X", std::nullopt, int64_t{-32768}, [](const HouseRecord& h) { EXPECT_EQ(h.X, -32768); }),
    loads("YMost", "Y", std::nullopt, int64_t{32767}, [](const HouseRecord& h) { EXPECT_EQ(h.Y, 32767); }),
    loads("BedroomsByte", "Bedrooms", ColumnType::Byte, int64_t{255},
          [](const HouseRecord& h) { EXPECT_EQ(h.Bedrooms, 255); }),
    loads("LotSizeBeyondAscii", "LotSize", std::nullopt, std::string("\xc3\xbc"),
          [](const HouseRecord& h) { EXPECT_EQ(h.LotSize, "\xc3\xbc"); }),
    loads("StyleAsMemo", "Style", ColumnType::Memo, std::string("C"),
          [](const HouseRecord& h) { EXPECT_EQ(h.Style, "C"); }),
    fails("FloorAreaOutOf16Bits", "FloorArea", ColumnType::Long, int64_t{40000}, ErrorKind::Overflow,
          "40000"),
    fails("XNoNumber", "X", ColumnType::Text, std::string("abc"), ErrorKind::TypeMismatch, "\"abc\""),
    fails("NullLotSize", "LotSize", std::nullopt, Cell{}, ErrorKind::InvalidUseOfNull,
          "the value is Null; every row needs a lot size code"),
    fails("NullGarage", "Garage", ColumnType::Integer, Cell{}, ErrorKind::InvalidUseOfNull, "Null"),
    fails("NullPrice", "AskingPrice", std::nullopt, Cell{}, ErrorKind::InvalidUseOfNull, "Null"),
    fails("NullYear", "YearBuilt", std::nullopt, Cell{}, ErrorKind::InvalidUseOfNull, "Null"),
};

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, HouseCell, testing::ValuesIn(cellCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The record path: every column read as a Variant and converted by storeColumn, as the loader read
// every row before it took the cells of a field's own type as they are.
struct Loaded {
    // Houses from index 0 on, without the unused first element of HouseTable, so that both ways of
    // reading can be compared index by index.
    std::vector<HouseRecord> houses;
    // Empty if the load succeeded; otherwise error holds the message that goes with it.
    std::optional<ErrorKind> kind;
    std::string error;
};

// Serves as the reference for loadHouses: it walks the recordset row by row and converts each
// column by itself. Errors are returned as data, so that failures can be compared just like loaded
// houses.
Loaded loadedByRecords(const std::string& path) {
    Loaded loaded;
    try {
        platform::jet::DataControl control;
        brellix::useHouseTable(control, platform::jet::ConnectionString::forJetDatabase(path).toString());
        platform::jet::Recordset& rs = control.recordset();
        // The row number advances together with the cursor and starts at 1, since it appears in
        // the messages.
        for (int row = 1; !rs.eof(); ++row, rs.moveNext()) {
            // The reference is used only until the next row is appended, which may move the
            // vector's elements.
            HouseRecord& house = loaded.houses.emplace_back();
            // Follows the shared order of reading, so that in a row with several bad cells this
            // path stops at the same one as the loader.
            for (const brellix::HouseColumn* column : brellix::houseColumnsInReadOrder) {
                try {
                    brellix::storeColumn(*column, rs.fields(column->name).value(), house);
                } catch (const RuntimeError& error) {
                    // Puts the file, row and column in front and keeps the kind, because the text
                    // has to match the loader's word for word. The outer handler then takes this
                    // error, and also those from opening the file or moving to the next row, which
                    // get no such prefix here.
                    throw RuntimeError(error.kind(), brellix::rowContext("housedata.mdb", row, column->name) +
                                                         error.what());
                }
            }
        }
    } catch (const RuntimeError& error) {
        loaded.kind = error.kind();
        loaded.error = error.what();
    }
    return loaded;
}

Loaded loadedByColumns(const std::string& path) {
    Loaded loaded;
    HouseTable table;
    try {
        brellix::loadHouses(path, table);
        // Drops the unused element 0. An empty table does not have that element, and begin() + 1
        // would then point past the end.
        if (!table.houses.empty())
            loaded.houses.assign(table.houses.begin() + 1, table.houses.end());
    } catch (const RuntimeError& error) {
        loaded.kind = error.kind();
        loaded.error = error.what();
    }
    return loaded;
}

void expectSameLoad(const Loaded& columns, const Loaded& records) {
    EXPECT_EQ(columns.kind, records.kind);
    EXPECT_EQ(columns.error, records.error);
    // After an error only the kind and the message count. The houses read so far may differ, since
    // the reference keeps the record it was filling when it failed.
    if (records.kind)
        return;
    // Equal sizes have to be certain before the loop indexes both vectors.
    ASSERT_EQ(columns.houses.size(), records.houses.size());
    for (std::size_t i = 0; i < records.houses.size(); ++i) {
        SCOPED_TRACE("house " + std::to_string(i + 1));
        expectSameHouse(columns.houses[i], records.houses[i]);
    }
}

TEST_P(HouseCell, ColumnPathLoadsWhatTheRecordPathLoads) {
    const CellCase& c = GetParam();
    datatest::TempFolder folder;
    const std::string path = housesWithCell(folder, c);
    const Loaded records = loadedByRecords(path);
    // Holds the reference itself to the expectation of the case first; otherwise two paths that
    // are wrong in the same way would pass.
    ASSERT_EQ(records.kind, c.error) << records.error;
    expectSameLoad(loadedByColumns(path), records);
}

// A cell the reader refuses (its offsets point past its page) fails both paths with one message.
TEST(HouseLoader, DamagedCellFailsBothPathsAlike) {
    datatest::TempFolder folder;
    const std::string path = datatest::writeHouses(folder, 5);
    {
        // Opening for both input and output keeps the contents, so just one byte is replaced. The
        // block closes the stream, which writes the byte out before either path opens the file.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(0x4ffb);
        file.put(char(0x40));
    }
    const Loaded records = loadedByRecords(path);
    // Makes sure that the patched byte really has an effect. If both paths loaded the file without
    // an error, comparing them would prove nothing about damaged cells.
    ASSERT_EQ(records.kind, ErrorKind::BadFileFormat);
    EXPECT_NE(records.error.find("lies outside its page"), std::string::npos) << records.error;
    expectSameLoad(loadedByColumns(path), records);
}

TEST(HouseLoader, NullLotSizeMessageIsExact) {
    datatest::TempFolder folder;
    // The bad cell is in row 17 of 20, so the message has to carry the number of the row actually
    // reached.
    const std::string path = datatest::writeHouses(
        folder, 20, [](TableData& table) { datatest::cellOf(table, 17, "LotSize") = Cell{}; });
    HouseTable table;
    EXPECT_STREQ(loadError(path, table).what(),
                 "housedata.mdb, row 17, column LotSize: the value is Null; every row needs a lot size code");
}

TEST(HouseLoader, MissingColumnIsNamed) {
    datatest::TempFolder folder;
    const std::string path = datatest::writeHouses(folder, 1, [](TableData& table) {
        // The position is looked up once, before the erasures, because the column is no longer in
        // the table afterwards. The definition and the row both lose the entry, which keeps the
        // cells lined up with their columns.
        const size_t lot = table.indexOf("LotSize");
        table.columns.erase(table.columns.begin() + static_cast<std::ptrdiff_t>(lot));
        table.rows[0].erase(table.rows[0].begin() + static_cast<std::ptrdiff_t>(lot));
    });
    HouseTable table;
    const RuntimeError error = loadError(path, table);
    EXPECT_EQ(error.kind(), ErrorKind::SubscriptOutOfRange);
    // The missing column is reported with row 1, the first row whose cells are read.
    EXPECT_NE(std::string(error.what()).find("row 1, column LotSize: "), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("table 'Houses'"), std::string::npos) << error.what();
}

TEST(HouseLoader, HookErrorNamesTheRowAndKeepsItsKind) {
    datatest::TempFolder folder;
    const std::string path = datatest::writeHouses(folder, 3);
    HouseTable table;
    try {
        brellix::loadHouses(path, table, [](int16_t index, const HouseRecord&) {
            // The first house passes and the second fails, which shows that the number in the
            // message comes from the row being loaded. The loader puts the file and row in front
            // but no column, as the hook deals with a whole house.
            if (index == 2)
                throw RuntimeError(ErrorKind::ObjectRequired, "the glyph cannot be created");
        });
        ADD_FAILURE() << "no error raised";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::ObjectRequired);
        EXPECT_STREQ(error.what(), "housedata.mdb, row 2: the glyph cannot be created");
    }
}

TEST(HouseLoader, MissingFileIsFileNotFound) {
    datatest::TempFolder folder;
    HouseTable table;
    const RuntimeError error = loadError(folder.file("housedata.mdb"), table);
    EXPECT_EQ(error.kind(), ErrorKind::FileNotFound);
    // The message has to contain the full path and not just the file name, so that the user can
    // see where the file was expected.
    EXPECT_NE(std::string(error.what()).find(folder.file("housedata.mdb")), std::string::npos)
        << error.what();
}

TEST(HouseLoader, SharedAccessFilesHaveNoHouses) {
    const auto shared = datatest::sharedDataFolder();
    // These sample databases are not written by the test, so without their folder it is skipped
    // instead of failing.
    if (shared.empty())
        GTEST_SKIP() << "BRELLIX_SHARED_DATA folder is absent";
    for (const char* name : {"DateTestDatabase.mdb", "nwind.mdb"}) {
        HouseTable table;
        const RuntimeError error = loadError((shared / name).string(), table);
        // The files can be read but lack the table, which counts as a wrong format and not as a
        // missing file.
        EXPECT_EQ(error.kind(), ErrorKind::BadFileFormat) << name;
        EXPECT_NE(std::string(error.what()).find(std::string(name) + " has no table 'Houses'"),
                  std::string::npos)
            << error.what();
    }
}

TEST(HouseLoader, OpensTheFileOfAFolderWithAHostileName) {
    datatest::TempFolder folder;
    // Semicolons, equals signs and quotes have a meaning in a connection string. Without proper
    // quoting, the part "Provider=x" would be read as a setting of its own and the path would be
    // cut off.
    const std::filesystem::path hostile =
        std::filesystem::path(folder.file("")) / "a;Provider=x;Data Source=\"b'c\"=d";
    std::filesystem::create_directories(hostile);
    // The table is put together by hand because writeHouses writes straight into the temporary
    // folder, not into a folder below it.
    housedb::TableData houses = housedb::housesTable();
    houses.rows.push_back(housedb::sampleHouseRow(1));
    housedb::writeDatabase(hostile / "housedata.mdb", {houses});

    platform::jet::DataControl control;
    control.setConnectionString(brellix::houseConnectionString(hostile));
    control.setRecordSource("select * from Houses");
    HouseTable table;
    // Reads from a recordset that is already open; the last argument is the file name for
    // messages.
    brellix::readHouses(control.recordset(), table, "housedata.mdb");
    EXPECT_EQ(table.houseCount, 1);
}

TEST(HouseConnectionString, OpensTheDatabaseOfAnyFolder) {
    for (const char* folder : {"/opt/brellix/bin", "/home/a;Provider=x", "/tmp/it's \"here\"=1"}) {
        // Parsing the string again has to give back the whole path unchanged. The provider is
        // checked too, since the second folder name contains a provider setting that must not
        // replace the real one.
        const auto parsed = platform::jet::ConnectionString::parse(brellix::houseConnectionString(folder));
        EXPECT_EQ(parsed.dataSource(), std::string(folder) + "/housedata.mdb");
        EXPECT_EQ(parsed.provider(), "Microsoft.Jet.OLEDB.4.0");
    }
}

// With few files left to open, a good database loads, or the limit is named; it is never called
// damaged. Each row leaves the loader that many descriptors more; the steps of loading need a few.
using HousesUnderAFileLimit = testing::TestWithParam<platform::testing::FreeFilesCase>;

TEST_P(HousesUnderAFileLimit, LoadOrTheLimitIsNamed) {
    if (platform::testing::kSanitizersNeedFiles)
        GTEST_SKIP() << "the sanitizers need files of their own to open";
    const datatest::TempFolder folder;
    // Written before the limit applies, since creating the database needs descriptors as well.
    const std::string path = datatest::writeHouses(folder, 5);
    HouseTable table;
    std::optional<RuntimeError> error;
    {
        // The limit covers the load alone. It ends with this block, so the checks afterwards can
        // open files again, and the error is copied out to outlive the handler.
        const platform::testing::FileLimitScope limit(GetParam().free);
        try {
            brellix::loadHouses(path, table);
        } catch (const RuntimeError& e) {
            error = e;
        }
    }
    // Loading all five houses is right in any case, even one that is not marked as loading. An
    // error is accepted only where the case does not promise a load.
    if (!error) {
        EXPECT_EQ(table.houseCount, 5);
        return;
    }
    EXPECT_FALSE(GetParam().loads) << error->what();
    EXPECT_EQ(error->kind(), ErrorKind::TooManyFiles) << error->what();
    EXPECT_NE(std::string(error->what()).find("Too many open files"), std::string::npos) << error->what();
    // Running out of descriptors must not be taken for a broken file, or a user would give up a
    // database that is in order.
    EXPECT_EQ(std::string(error->what()).find("damaged"), std::string::npos) << error->what();
}

INSTANTIATE_TEST_SUITE_P(Table, HousesUnderAFileLimit, testing::ValuesIn(platform::testing::kFreeFilesCases),
                         platform::testing::caseName);

} // namespace
