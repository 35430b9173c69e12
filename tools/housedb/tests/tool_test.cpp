#include "mdbtools.h"

#include <gtest/gtest.h>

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

TEST_F(HousedbTool, WrongArgumentsPrintUsage) {
    const auto result = run(quoted(mTool) + " create only-one-argument");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("usage: brellix-housedb create OUT.mdb IN.csv"), std::string::npos);
}

} // namespace
} // namespace housedb
