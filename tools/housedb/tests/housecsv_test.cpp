/*
 * Checks the reading of a whole table of houses, from raw bytes to typed cells, through two entry
 * points. readHousesCsv takes a path and throws CsvError, so its tests write a scratch file and
 * look at the message or the finished table. HousesCsvReader takes a stream and hands out one row
 * at a time with its problems listed beside the cells, so its tests read from strings. A shared
 * header and one good row are the pieces that many cases extend or spoil. Cells come in table
 * order with Number first, whatever order the input's columns have.
 */
#include "tools/housedb/housecsv.h"
#include "tools/housedb/tests/mdbtools.h"

#include <gtest/gtest.h>

#include <sstream>

namespace housedb {
namespace {

// Ends with a line break so that rows can be appended directly. Cases that add a column at the end
// have to strip that last character first.
const std::string Header =
    "X,Y,Style,AskingPrice,Bedrooms,FullBath,HalfBath,Garage,View,FloorArea,YearBuilt,LotSize\n";
const std::string GoodRow = "10,20,H,125000.50,3,2,1,1,0,1500,1995,S\n";

struct BadCsv {
    std::string label;
    std::string content;
    std::string message; // after "<file>:"
    CsvDialect dialect = {};
};

std::ostream& operator<<(std::ostream& os, const BadCsv& c) {
    return os << c.label;
}

const BadCsv badCsvs[] = {
    {"Empty", "", "1: the file is empty"},
    {"OnlyAByteOrderMark", "\xEF\xBB\xBF", "1: the file is empty"},
    {"Utf16LittleEndian", std::string("\xFF\xFEX\0,\0Y\0", 8),
     "1: the file is UTF-16 text (a spreadsheet's \"Unicode\" character set); save it with the character set "
     "UTF-8"},
    {"Utf16BigEndian", std::string("\xFE\xFF\0X", 4), "1: the file is UTF-16 text"},
    {"HeaderOfThousandsOfColumns", std::string(3000, ',') + "\n",
     "1: the header has 3001 columns, more than the 256"},
    {"MissingColumn", "X,Y,Style,AskingPrice,Bedrooms,FullBath,HalfBath,Garage,View,FloorArea,YearBuilt\n",
     "1: missing column LotSize; the header line names X, Y, Style, AskingPrice, Bedrooms, FullBath, "
     "HalfBath, "
     "Garage, View, FloorArea, YearBuilt and LotSize (Number may be added), in any order"},
    {"RepeatedColumn", "x," + Header, "1: column 2: column \"X\" appears twice; keep one of them"},
    {"HeaderOfMixedSeparators", "X;Y;Style,AskingPrice\tBedrooms\n",
     "1: the header holds `;`, `,` and tab between column names; say which one separates the columns with "
     "--separator ';', --separator ',' and --separator tab"},
    {"SemicolonsWhereCommasAreGiven",
     "X;Y;Style;AskingPrice\n1;2;H;3\n",
     "1: missing column X: the header looks separated by `;`, not `,`; give --separator ';' or leave "
     "--separator out",
     {',', std::nullopt}},
    {"EndlessLine", std::string(CsvReader::MaxRecordBytes + 10, '\0'),
     "1: a row longer than 1 MiB, more than any house needs: this is no CSV table of houses"},
    {"OverlongUtf8", Header + "10,20,\xC1\x88,1,3,2,1,1,0,1500,1995,S\n",
     "2: column Style, value \"\xC1\x88\": the value is not well-formed UTF-8 (byte 1, C1, begins an "
     "overlong"},
    {"SignTwice", Header + "10,+-5,H,1,3,2,1,1,0,1500,1995,S\n",
     "2: column Y, value \"+-5\": the value has more than one sign"},
    {"IntegerOverflow", Header + GoodRow + "40000,20,H,1,3,2,1,1,0,1500,1995,S\n",
     "3: column X, value \"40000\": the value is outside the range of Integer (-32768..32767)"},
    {"YesNoMaybe", Header + "10,20,H,1,3,2,1,maybe,0,1500,1995,S\n",
     "2: column Garage, value \"maybe\": the value is not a Yes/No value"},
    {"YesNoEmpty", Header + "10,20,H,1,3,2,1,,0,1500,1995,S\n",
     "2: column Garage, value \"\": the value is empty"},
    {"PriceNotANumber", Header + "10,20,H,\"12,5x\",3,2,1,1,0,1500,1995,S\n",
     "2: column AskingPrice, value \"12,5x\": the value is not an amount"},
    {"StyleTooLong", Header + "10,20,HH,1,3,2,1,1,0,1500,1995,S\n",
     "2: column Style, value \"HH\": the value is longer than Text(1)"},
    {"RaggedRow", Header + GoodRow + GoodRow + "10,20,H,1,3,2,1,1,0,1500,1995\n",
     "4: ragged row: 11 fields where the header has 12"},
    {"UnclosedQuote", Header + "10,20,\"H,1,3,2,1,1,0,1500,1995,S\n", "2: a quoted field is not closed"},
};

class HousesCsvRejects : public ::testing::TestWithParam<BadCsv> {};

TEST_P(HousesCsvRejects, NamesFileLineColumnAndValue) {
    test::ScratchDir dir;
    const auto csv = dir / "houses.csv";
    test::writeText(csv, GetParam().content);
    try {
        readHousesCsv(csv, GetParam().dialect);
        FAIL() << "accepted";
    } catch (const CsvError& e) {
        // rfind with position 0 tests for a prefix: the message must begin with the path, a colon
        // and the expected text, but may go on after it. That lets entries such as "1: the file is
        // UTF-16 text" stop early.
        EXPECT_EQ(std::string(e.what()).rfind(csv.string() + ":" + GetParam().message, 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(BadFiles, HousesCsvRejects, ::testing::ValuesIn(badCsvs),
                         [](const auto& info) { return info.param.label; });

// The header is in reverse order and "lotsize" is in lower case, yet each value lands in its own
// cell. Number is missing from the input and becomes Null. The quoted empty Style gives an empty
// string, the bare one in the second row gives Null. That row still fills View and Garage, with 1
// and 0, because a Yes/No column cannot hold Null.
TEST(HousesCsv, ColumnsInAnyOrderLandInTableOrder) {
    test::ScratchDir dir;
    const auto csv = dir / "houses.csv";
    test::writeText(
        csv, "lotsize,YearBuilt,FloorArea,View,Garage,HalfBath,FullBath,Bedrooms,AskingPrice,Style,Y,X\n"
             "L,2001,2200,TRUE,false,0,2,4,\"300000\",\"\",5,6\n"
             ",,,1,0,,,,,,,\n");
    const TableData table = readHousesCsv(csv);
    const Cell null = std::monostate{};
    const std::vector<std::vector<Cell>> expected = {
        {null, std::int64_t{6}, std::int64_t{5}, std::string(""), CurrencyTicks{3000000000}, std::int64_t{4},
         std::int64_t{2}, std::int64_t{0}, false, true, std::int64_t{2200}, std::int64_t{2001},
         std::string("L")},
        {null, null, null, null, null, null, null, null, false, true, null, null, null},
    };
    EXPECT_EQ(table.rows, expected);
}

// The second row starts with a bare comma, so its Number is empty and stays Null instead of being
// counted on from 7.
TEST(HousesCsv, NumberColumnIsTakenWhenGiven) {
    test::ScratchDir dir;
    const auto csv = dir / "houses.csv";
    test::writeText(csv, "Number," + Header + "7," + GoodRow + "," + GoodRow);
    const TableData table = readHousesCsv(csv);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0][0], Cell(std::int64_t{7}));
    EXPECT_EQ(table.rows[1][0], Cell(std::monostate{}));
}

TEST(HousesCsv, ColumnsOfOtherNamesAreIgnoredAndNamedOnce) {
    // The final line break of the header and of the row is cut off so that the extra column joins
    // the same line. Address is column 1, the twelve house columns follow, and Notes is column 14.
    // The quoted address contains a comma; if it were split there, the later values would shift by
    // one.
    std::istringstream in("Address," + Header.substr(0, Header.size() - 1) + ",Notes\n" +
                          "\"1 Elm St, Zudure\"," + GoodRow.substr(0, GoodRow.size() - 1) + ",big garden\n");
    HousesCsvReader reader(in, "houses.csv");
    EXPECT_EQ(reader.headerWarning(),
              "columns \"Address\" (column 1) and \"Notes\" (column 14) are no columns of a house and are "
              "ignored");
    HouseCsvRow row;
    ASSERT_TRUE(reader.next(row));
    EXPECT_EQ(row.problems, std::vector<std::string>{});
    // Number and the twelve given columns: ignored columns leave no cells behind, so X is still at
    // 1 and LotSize at 12.
    ASSERT_EQ(row.cells.size(), 13u);
    EXPECT_EQ(row.cells[1], Cell(std::int64_t{10}));
    EXPECT_EQ(row.cells[12], Cell(std::string("S")));
}

// A name from the input is repeated in the warning, so its length there is bounded: 5000
// characters are shown as 40, with a note that it was cut.
TEST(HousesCsv, AHugeIgnoredNameIsShownCut) {
    std::istringstream in(std::string(5000, 'q') + "," + Header);
    HousesCsvReader reader(in, "houses.csv");
    EXPECT_EQ(reader.headerWarning(), "column \"" + std::string(40, 'q') +
                                          "\" (cut to its first 40 characters) (column 1) is no column of a "
                                          "house and is ignored");
}

struct Dialected {
    std::string label;
    std::string csv;
    CsvDialect dialect;
};

std::ostream& operator<<(std::ostream& os, const Dialected& c) {
    return os << c.label;
}

// One house, 125000.50 dollars, Garage yes and View no, written as spreadsheets in several locales do.
class HousesCsvDialects : public ::testing::TestWithParam<Dialected> {};

// The expected cells are the same for each entry, so a locale is covered when its spelling leads
// to exactly this house. The problems are compared before the cells so that a refused value shows
// its reason.
TEST_P(HousesCsvDialects, GiveTheSameHouse) {
    std::istringstream in(GetParam().csv);
    HousesCsvReader reader(in, "houses.csv", GetParam().dialect);
    HouseCsvRow row;
    ASSERT_TRUE(reader.next(row));
    EXPECT_EQ(row.problems, std::vector<std::string>{});
    const Cell null = std::monostate{};
    const std::vector<Cell> expected = {null,
                                        std::int64_t{10},
                                        std::int64_t{20},
                                        std::string("H"),
                                        CurrencyTicks{1250005000},
                                        std::int64_t{3},
                                        std::int64_t{2},
                                        std::int64_t{1},
                                        true,
                                        false,
                                        std::int64_t{1500},
                                        std::int64_t{1995},
                                        std::string("S")};
    EXPECT_EQ(row.cells, expected);
    // One data line must give one row, with the end of the input right after it.
    EXPECT_FALSE(reader.next(row));
}

const std::string SemicolonHeader =
    "X;Y;Style;AskingPrice;Bedrooms;FullBath;HalfBath;Garage;View;FloorArea;YearBuilt;LotSize\n";
const std::string TabHeader =
    "X\tY\tStyle\tAskingPrice\tBedrooms\tFullBath\tHalfBath\tGarage\tView\tFloorArea\tYearBuilt\tLotSize\n";

// An empty dialect leaves both separator and decimal mark to be found. "125000,5" then reads as a
// decimal comma because one digit follows it, and "125.000,50 €" because the comma comes last.
// "1.500" alone would settle neither, so GermanSemicolons names the comma as the mark and gets
// 1500. In the last entry the amount needs no quotes around its comma, since semicolons separate
// the columns there.
INSTANTIATE_TEST_SUITE_P(
    Locales, HousesCsvDialects,
    ::testing::Values(
        Dialected{
            "EnglishFormatted", Header + "10,20,H,\"$125,000.50\",3,2,1,TRUE,FALSE,\"1,500\",1995,S\n", {}},
        Dialected{"GermanSemicolons",
                  SemicolonHeader + "10;20;H;125.000,50 €;3;2;1;WAHR;FALSCH;1.500;1995;S\n",
                  {CsvReader::FindSeparator, DecimalMark::Comma}},
        Dialected{
            "GermanUnformatted", SemicolonHeader + "10;20;H;125000,5;3;2;1;WAHR;FALSCH;1500;1995;S\n", {}},
        Dialected{"FrenchTabs",
                  TabHeader + "10\t20\tH\t125\u202F000,50\u00A0€\t3\t2\t1\tVRAI\tFAUX\t1500\t1995\tS\n",
                  {}},
        Dialected{"SpanishGivenSeparator",
                  SemicolonHeader + "10;20;H;\"125.000,50 €\";3;2;1;VERDADERO;FALSO;1500;1995;S\n",
                  {';', std::nullopt}},
        Dialected{"SemicolonsWithDecimalPoints",
                  SemicolonHeader + "10;20;H;$125,000.50;3;2;1;yes;no;1,500;1995;S\n",
                  {CsvReader::FindSeparator, DecimalMark::Point}}),
    [](const auto& info) { return info.param.label; });

// Read one way "125.000" is 125000, read the other way 125, and nothing else in the value decides
// it. next() still returns true: the row is delivered with its problem listed, and the message
// names the two options that settle the question.
TEST(HousesCsv, AnAmbiguousNumberIsRefusedWithTheWayOut) {
    std::istringstream in(SemicolonHeader + "10;20;H;125.000;3;2;1;1;0;1500;1995;S\n");
    HousesCsvReader reader(in, "houses.csv");
    HouseCsvRow row;
    ASSERT_TRUE(reader.next(row));
    EXPECT_EQ(row.problems,
              std::vector<std::string>{
                  "column AskingPrice, value \"125.000\": the value could be read with the point "
                  "as the thousands separator or as the decimal mark; give --decimal-comma "
                  "or --decimal-point to say which this file uses"});
}

} // namespace
} // namespace housedb
