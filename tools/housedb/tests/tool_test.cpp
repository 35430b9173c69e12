#include "housedb/jetwriter.h"
#include "mdbtools.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace housedb {
namespace {

using test::quoted;
using test::run;

const std::string Header =
    "X,Y,Style,AskingPrice,Bedrooms,FullBath,HalfBath,Garage,View,FloorArea,YearBuilt,LotSize\n";

class HousedbTool : public ::testing::Test {
protected:
    void SetUp() override {
        mTool = HOUSEDB_TOOL;
        ASSERT_TRUE(std::filesystem::exists(mTool)) << mTool;
        ASSERT_TRUE(test::onPath("mdb-export"))
            << "mdb-export is not on PATH; it comes with the Debian package mdbtools";
    }

    test::CommandResult create(const std::string& csvText) {
        test::writeText(mDir / "in.csv", csvText);
        return run(quoted(mTool) + " create " + quoted(mDir / "out.mdb") + " " + quoted(mDir / "in.csv"));
    }

    std::filesystem::path mTool;
    test::ScratchDir mDir;
};

TEST_F(HousedbTool, CreateWritesTheRowsOfTheCsv) {
    const auto result =
        create("Y,X,Style,AskingPrice,Bedrooms,FullBath,HalfBath,Garage,View,FloorArea,YearBuilt,LotSize\n"
               "20,10,H,125000.50,3,2,1,1,0,1500,1995,S\r\n"
               "0,0,\"\",99999.99,1,1,0,false,TRUE,600,1980,\n");
    ASSERT_EQ(result.status, 0) << result.err;

    EXPECT_EQ(
        run("mdb-export " + quoted(mDir / "out.mdb") + " Houses").out,
        "Number,X,Y,Style,AskingPrice,Bedrooms,FullBath,HalfBath,Garage,View,FloorArea,YearBuilt,LotSize\n"
        "1,10,20,\"H\",125000.5000,3,2,1,1,0,1500,1995,\"S\"\n"
        "2,0,0,,99999.9900,1,1,0,0,1,600,1980,\n");
    EXPECT_EQ(test::nullFlags(mDir / "out.mdb", "Houses")[1][3], false)
        << "a quoted empty Style is a zero-length text";
    EXPECT_EQ(test::nullFlags(mDir / "out.mdb", "Houses")[1][12], true) << "an empty LotSize is Null";
}

struct BadRun {
    std::string label;
    std::string csv;
    std::string message;
};

std::ostream& operator<<(std::ostream& os, const BadRun& c) {
    return os << c.label;
}

class HousedbToolRejects : public HousedbTool, public ::testing::WithParamInterface<BadRun> {};

TEST_P(HousedbToolRejects, ExitsWithOneAndLeavesNoFile) {
    const auto result = create(GetParam().csv);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("in.csv:" + GetParam().message), std::string::npos) << result.err;
    EXPECT_EQ(mDir.entries(), std::vector<std::string>{"in.csv"});
}

INSTANTIATE_TEST_SUITE_P(BadCsv, HousedbToolRejects,
                         ::testing::Values(BadRun{"MissingColumn", "X,Y\n1,2\n", "1: missing column Style"},
                                           BadRun{"Overflow", Header + "40000,20,H,1,3,2,1,1,0,1500,1995,S\n",
                                                  "2: column X: value \"40000\""},
                                           BadRun{"Ragged", Header + "1,2\n", "2: ragged row"}),
                         [](const auto& info) { return info.param.label; });

TEST_F(HousedbTool, FailedCreateKeepsAnEarlierOutputFile) {
    test::writeText(mDir / "out.mdb", "earlier");
    const auto result = create(Header + "1,2\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(mDir.entries(), (std::vector<std::string>{"in.csv", "out.mdb"}));
    EXPECT_EQ(run("cat " + quoted(mDir / "out.mdb")).out, "earlier");
}

TEST_F(HousedbTool, CheckListsEveryRowTheLoaderWouldReject) {
    TableData houses = housesTable();
    houses.column("X").type = ColumnType::Long;
    for (std::int64_t n = 1; n <= 4; ++n)
        houses.rows.push_back(sampleHouseRow(n));
    houses.rows[1][houses.indexOf("X")] = std::int64_t{40000};
    houses.rows[2][houses.indexOf("LotSize")] = std::monostate{};
    writeDatabase(mDir / "bad.mdb", {houses});

    const auto result = run(quoted(mTool) + " check " + quoted(mDir / "bad.mdb"));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("bad.mdb: row 2, column X, value 40000: "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("bad.mdb: row 3, column LotSize, value Null: "), std::string::npos)
        << result.out;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 2) << result.out;
}

TEST_F(HousedbTool, CheckPassesAFileThatLoads) {
    TableData houses = housesTable();
    houses.rows = {sampleHouseRow(1), sampleHouseRow(2)};
    writeDatabase(mDir / "good.mdb", {houses});

    const auto result = run(quoted(mTool) + " check " + quoted(mDir / "good.mdb"));
    EXPECT_EQ(result.status, 0) << result.out << result.err;
}

TEST_F(HousedbTool, CheckNamesAProblemOfTheWholeFile) {
    writeDatabase(mDir / "other.mdb", {TableData{"Streets", {{"Name", ColumnType::Text, 40}}, {}}});

    const auto result = run(quoted(mTool) + " check " + quoted(mDir / "other.mdb"));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Houses"), std::string::npos) << result.err;
}

TEST_F(HousedbTool, WrongArgumentsPrintUsage) {
    const auto result = run(quoted(mTool) + " create only-one-argument");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("usage: brellix-housedb create OUT.mdb IN.csv"), std::string::npos);
}

} // namespace
} // namespace housedb
