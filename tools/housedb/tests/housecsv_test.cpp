#include "tools/housedb/housecsv.h"
#include "tools/housedb/tests/mdbtools.h"

#include <gtest/gtest.h>

namespace housedb {
namespace {

const std::string Header =
    "X,Y,Style,AskingPrice,Bedrooms,FullBath,HalfBath,Garage,View,FloorArea,YearBuilt,LotSize\n";
const std::string GoodRow = "10,20,H,125000.50,3,2,1,1,0,1500,1995,S\n";

struct BadCsv {
    std::string label;
    std::string content;
    std::string message; // after "<file>:"
};

std::ostream& operator<<(std::ostream& os, const BadCsv& c) {
    return os << c.label;
}

const BadCsv badCsvs[] = {
    {"Empty", "", "1: the file is empty"},
    {"OnlyAByteOrderMark", "\xEF\xBB\xBF", "1: the file is empty"},
    {"HeaderOfThousandsOfColumns", std::string(3000, ',') + "\n",
     "1: the header has 3001 columns, more than the 13"},
    {"HugeUnknownColumn", std::string(5000, 'q') + "," + Header,
     "1: column 1: unknown column \"" + std::string(40, 'q') + "\" (cut to its first 40 characters)"},
    {"MissingColumn", "X,Y,Style,AskingPrice,Bedrooms,FullBath,HalfBath,Garage,View,FloorArea,YearBuilt\n",
     "1: missing column LotSize"},
    {"UnknownColumn", "Pool," + Header, "1: column 1: unknown column \"Pool\""},
    {"RepeatedColumn", "x," + Header, "1: column 2: column \"X\" appears twice"},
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
        readHousesCsv(csv);
        FAIL() << "accepted";
    } catch (const CsvError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(csv.string() + ":" + GetParam().message, 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(BadFiles, HousesCsvRejects, ::testing::ValuesIn(badCsvs),
                         [](const auto& info) { return info.param.label; });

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

TEST(HousesCsv, NumberColumnIsTakenWhenGiven) {
    test::ScratchDir dir;
    const auto csv = dir / "houses.csv";
    test::writeText(csv, "Number," + Header + "7," + GoodRow + "," + GoodRow);
    const TableData table = readHousesCsv(csv);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0][0], Cell(std::int64_t{7}));
    EXPECT_EQ(table.rows[1][0], Cell(std::monostate{}));
}

} // namespace
} // namespace housedb
