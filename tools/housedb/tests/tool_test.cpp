/*
 * Runs the finished command-line tool as a user would and judges it by exit status, standard
 * output, standard error and the files left in the folder. The create tests feed it CSV text and
 * read the database back with mdb-export or libmdb; the check tests feed it databases made with
 * writeDatabase. Many compare a whole output stream, so an extra message fails as surely as a
 * missing one. Status 1 stands for refused data or files, 2 for a wrong command line.
 */
#include "cmake/testenv/testfiles.h"
#include "platform/jet/tests/jetpages.h"
#include "tools/housedb/jetwriter.h"
#include "tools/housedb/tests/mdbtools.h"

#include "brellixversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace testfiles = brellix::testfiles;

namespace housedb {
namespace {

using test::quoted;
using test::run;

// The twelve columns without Number, which the tool fills in itself. The line end is included, so
// rows can be appended directly; this makes 89 bytes, a number the test of the endless empty rows
// relies on.
const std::string Header =
    "X,Y,Style,AskingPrice,Bedrooms,FullBath,HalfBath,Garage,View,FloorArea,YearBuilt,LotSize\n";

class HousedbTool : public ::testing::Test {
protected:
    void SetUp() override {
        mTool = testfiles::housedbTool;
        ASSERT_TRUE(std::filesystem::exists(mTool)) << mTool;
        ASSERT_TRUE(test::onPath("mdb-export"))
            << "mdb-export is not on PATH; it comes with the Debian package mdbtools";
    }

    // Rewrites in.csv on each call but leaves an existing out.mdb alone, so a test can call it
    // again or put an earlier output there first.
    test::CommandResult create(const std::string& csvText) {
        test::writeText(mDir / "in.csv", csvText);
        return createFrom("out.mdb", "in.csv");
    }
    // The text in before is placed in front of the command in the same shell line, so it must end
    // with a separator such as a semicolon or &.
    test::CommandResult createFrom(const std::string& out, const std::string& in,
                                   const std::string& before = "") {
        return run(before + quoted(mTool) + " create " + quoted(mDir / out) + " " + quoted(mDir / in));
    }
    // Read in binary so that databases compare byte for byte. A missing file gives an empty
    // string.
    std::string bytesOf(const std::string& name) const {
        std::ifstream in(mDir / name, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

    std::filesystem::path mTool;
    test::ScratchDir mDir;
};

// The header has Y before X, so 20,10 must come out as X 10 and Y 20: columns go by name, not by
// place. The two rows end differently, one with CR LF, and flags are given both as digits and as
// words. Number is not in the CSV and comes out as 1 and 2.
TEST_F(HousedbTool, CreateWritesTheRowsOfTheCsv) {
    const auto result =
        create("Y,X,Style,AskingPrice,Bedrooms,FullBath,HalfBath,Garage,View,FloorArea,YearBuilt,LotSize\n"
               "20,10,H,125000.50,3,2,1,1,0,1500,1995,S\r\n"
               "0,0,\"\",99999.99,1,1,0,false,TRUE,600,1980,\"\"\n");
    ASSERT_EQ(result.status, 0) << result.err;

    EXPECT_EQ(
        run("mdb-export " + quoted(mDir / "out.mdb") + " Houses").out,
        "Number,X,Y,Style,AskingPrice,Bedrooms,FullBath,HalfBath,Garage,View,FloorArea,YearBuilt,LotSize\n"
        "1,10,20,\"H\",125000.5000,3,2,1,1,0,1500,1995,\"S\"\n"
        "2,0,0,,99999.9900,1,1,0,0,1,600,1980,\n");
    // Index [1][3] is the second row's Style, counting Number as column 0. The export above shows
    // an empty field for a zero-length text and for a Null alike, so the flag has to tell them
    // apart.
    EXPECT_EQ(test::nullFlags(mDir / "out.mdb", "Houses")[1][3], false)
        << "a quoted empty Style is a zero-length text";
    EXPECT_EQ(test::nullFlags(mDir / "out.mdb", "Houses")[1][12], false) << "so is a quoted empty LotSize";
}

// The message starts with the line number, as it is looked for right behind "in.csv:".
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
    // The listing includes hidden files, so a temporary file left behind fails the test just as an
    // out.mdb would.
    EXPECT_EQ(mDir.entries(), std::vector<std::string>{"in.csv"});
}

INSTANTIATE_TEST_SUITE_P(BadCsv, HousedbToolRejects,
                         ::testing::Values(BadRun{"MissingColumn", "X,Y\n1,2\n", "1: missing column Style"},
                                           BadRun{"Overflow", Header + "40000,20,H,1,3,2,1,1,0,1500,1995,S\n",
                                                  "2: column X, value \"40000\": the value is outside"},
                                           BadRun{"Ragged", Header + "1,2\n", "2: ragged row"}),
                         [](const auto& info) { return info.param.label; });

// The old output is plain text and no database, so it also shows that a failed create does not
// depend on what was there before.
TEST_F(HousedbTool, FailedCreateKeepsAnEarlierOutputFile) {
    test::writeText(mDir / "out.mdb", "earlier");
    const auto result = create(Header + "1,2\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(mDir.entries(), (std::vector<std::string>{"in.csv", "out.mdb"}));
    EXPECT_EQ(run("cat " + quoted(mDir / "out.mdb")).out, "earlier");
}

TEST_F(HousedbTool, CheckListsEveryRowTheLoaderWouldReject) {
    TableData houses = sampleHousesTable(4);
    // Widened to Long because the writer would refuse 40000 for a narrower X, and the bad value
    // has to reach the file for check to find it.
    houses.column("X").type = ColumnType::Long;
    // Index 1 is the second row, which the tool reports as row 2.
    houses.rows[1][houses.indexOf("X")] = std::int64_t{40000};
    houses.rows[2][houses.indexOf("LotSize")] = std::monostate{};
    writeDatabase(mDir / "bad.mdb", {houses});

    const auto result = run(quoted(mTool) + " check " + quoted(mDir / "bad.mdb"));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("bad.mdb: row 2, column X, value 40000: "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("bad.mdb: row 3, column LotSize, value Null: "), std::string::npos)
        << result.out;
    // Two lines in all: rows 1 and 4 are good and must not be mentioned.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 2) << result.out;
}

TEST_F(HousedbTool, CheckPassesAFileThatLoads) {
    TableData houses = housesTable();
    houses.rows = {sampleHouseRow(1), sampleHouseRow(2)};
    writeDatabase(mDir / "good.mdb", {houses});

    const auto result = run(quoted(mTool) + " check " + quoted(mDir / "good.mdb"));
    EXPECT_EQ(result.status, 0) << result.out << result.err;
}

// Row 1 is ordinary and the three others get one oddity each. Such rows load, so the status stays
// 0; the warnings go to standard error and the verdict to standard output.
TEST_F(HousedbTool, CheckWarnsAboutRowsThatLoadButCannotBeShown) {
    TableData houses = housesTable();
    houses.rows = {sampleHouseRow(1), sampleHouseRow(2), sampleHouseRow(3), sampleHouseRow(4)};
    houses.rows[1][houses.indexOf("Style")] = std::string("h");
    houses.rows[2][houses.indexOf("YearBuilt")] = std::int64_t{1979};
    // The glyph's centre lies 20 below the house's Y, so 40 gives 60, which is above the panel's
    // edge at 79.
    houses.rows[3][houses.indexOf("Y")] = std::int64_t{40};
    writeDatabase(mDir / "odd.mdb", {houses});

    const auto result = run(quoted(mTool) + " check " + quoted(mDir / "odd.mdb"));
    EXPECT_EQ(result.status, 0);
    const std::string file = (mDir / "odd.mdb").string();
    EXPECT_EQ(result.err,
              file +
                  ": row 2: warning: column Style, value \"h\": no Style check box stands for it "
                  "(they stand for H, M and C), so none can hide this house\n" +
                  file +
                  ": row 3: warning: column YearBuilt, value 1979: the year slider starts at "
                  "1980, so it can never show this house\n" +
                  file +
                  ": row 4: warning: column Y, value 40: the house's glyph is centred at Y 60, under "
                  "the Details panel, which covers the map above Y 79, so at most half of it shows\n");
    EXPECT_EQ(result.out, file + ": every row of Houses loads\n");
}

// The database is well formed but has no Houses table, so the complaint concerns the file and no
// row of it.
TEST_F(HousedbTool, CheckNamesAProblemOfTheWholeFile) {
    writeDatabase(mDir / "other.mdb", {TableData{"Streets", {{"Name", ColumnType::Text, 40}}, {}}});

    const auto result = run(quoted(mTool) + " check " + quoted(mDir / "other.mdb"));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Houses"), std::string::npos) << result.err;
}

// A row of the header above that loads and surprises no one.
const std::string GoodRow = "10,200,H,125000,3,2,1,1,0,1500,1995,S";

// A file check cannot vouch for: it names what is wrong and fails, and never hangs.
struct UncheckableFile {
    // make creates the file at the path it is given. The message follows directly on that path in
    // the error output, so it starts with a space.
    std::string label;
    std::function<void(const std::filesystem::path& file)> make;
    std::string message;
};

std::ostream& operator<<(std::ostream& os, const UncheckableFile& c) {
    return os << c.label;
}

class HousedbCheckRefuses : public HousedbTool, public ::testing::WithParamInterface<UncheckableFile> {};

TEST_P(HousedbCheckRefuses, TheWholeFileWithItsReason) {
    const std::filesystem::path file = mDir / "housedata.mdb";
    GetParam().make(file);
    const auto result = run(quoted(mTool) + " check " + quoted(file));
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_NE(result.err.find(file.string() + GetParam().message), std::string::npos) << result.err;
    // Nothing may appear on standard output, where a list of rows or the line saying that they
    // load would be.
    EXPECT_EQ(result.out, "");
}

// ASSERT_EQ works inside these lambdas because they return nothing, but it leaves the lambda only
// and not the test that called it.
INSTANTIATE_TEST_SUITE_P(
    WholeFile, HousedbCheckRefuses,
    ::testing::Values(
        // Opening a named pipe waits for a writer: without the check of the kind this case hangs.
        UncheckableFile{"NamedPipe",
                        [](const std::filesystem::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
                        " is a named pipe, not a file"},
        // mdbtools skips a zeroed data page with a warning; the rows on it must not go missing unsaid.
        UncheckableFile{"ZeroedDataPage",
                        [](const std::filesystem::path& file) {
                            // The table definition keeps its count of 200 when a data page is
                            // zeroed, so comparing it with the rows really found brings the loss
                            // to light.
                            writeDatabase(file, {sampleHousesTable(200)});
                            jettest::JetPages pages(file.string());
                            pages.zeroDataPage(1);
                            pages.save();
                        },
                        " is damaged: the table 'Houses' holds 200 rows by its definition, but "}),
    [](const auto& info) { return info.param.label; });

TEST_F(HousedbTool, EveryRowBrellixWouldRefuseIsNamedInOneRunAndNothingIsWritten) {
    const auto result = create(Header + GoodRow +
                               "\n"
                               "10,200,H,125000,,2,1,1,0,1500,1995,S\n"        // line 3: Null Bedrooms
                               "10,200,H,125000,3,2,1,1,0,1500,1995,\n"        // line 4: Null LotSize
                               "10,200,H,3276800000,3,2,1,1,0,1500,1995,S\n"   // line 5: price level
                               "10,200,H,125000,3,2,1,1,0,1500,1995,S,extra\n" // line 6: ragged
                               + GoodRow + "\n");
    EXPECT_EQ(result.status, 1);
    const std::string in = (mDir / "in.csv").string();
    // The complete error output is compared, so the order of the lines, one message for each bad
    // row and the summary at the end are all fixed.
    EXPECT_EQ(
        result.err,
        in + ":3: column Bedrooms, value Null: the value is Null; every row needs a number of bedrooms\n" +
            in + ":4: column LotSize, value Null: the value is Null; every row needs a lot size code\n" + in +
            ":5: column AskingPrice, value 3276800000: the asking price 3276800000 gives the price level "
            "32768, which does not fit 16 bits (-32768 to 32767)\n" +
            in +
            ":6: ragged row: 13 fields where the header has 12; give every row as many fields as the header, "
            "quoting a value that holds `,`\n" +
            "brellix-housedb: 4 rows of " + in + " would stop Brellix; " + (mDir / "out.mdb").string() +
            " was not written\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(mDir.entries(), std::vector<std::string>{"in.csv"});
}

TEST_F(HousedbTool, ProblemsPastAHundredAreCountedNotListed) {
    std::string csv = Header;
    for (int i = 0; i < 130; ++i)
        csv += "10,200,H,125000,3,2,1,1,0,1500,1995,\n";
    const auto result = create(csv);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 102) << result.err;
    EXPECT_NE(result.err.find(":101: column LotSize"), std::string::npos);
    EXPECT_EQ(result.err.find(":102: column LotSize"), std::string::npos);
    EXPECT_NE(result.err.find("\n... and 30 more problems\nbrellix-housedb: 130 rows of "), std::string::npos)
        << result.err;
}

TEST_F(HousedbTool, MoreHousesThanBrellixLoadsAreRefusedWhereTheyStart) {
    std::string csv = Header;
    for (int i = 0; i < 32768 + 5; ++i)
        csv += GoodRow + "\n";
    const auto result = create(csv);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("in.csv:32769: the table holds more than 32767 houses"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("reading stopped here"), std::string::npos) << result.err;
    EXPECT_EQ(mDir.entries(), std::vector<std::string>{"in.csv"});
}

// The other side of the same limit: 32767 houses are still accepted, without a warning in the
// closing line.
TEST_F(HousedbTool, ExactlyAsManyHousesAsBrellixLoadsAreWritten) {
    std::string csv = Header;
    for (int i = 0; i < 32767; ++i)
        csv += GoodRow + "\n";
    const auto result = create(csv);
    // Cut to 500 characters because a failure could bring a long list of problems with it.
    EXPECT_EQ(result.status, 0) << result.err.substr(0, 500);
    EXPECT_EQ(result.out, "wrote " + (mDir / "out.mdb").string() + ": table Houses, 32767 rows\n");
}

TEST_F(HousedbTool, WarnsAboutHousesTheWindowCanNeverShowAsExpectedButWritesThem) {
    const auto result =
        create(Header + GoodRow + "\n" +
               "10,200,h,125000,3,2,1,1,0,1500,1995,S\n"    // 3: style code in lower case
               "10,200,H,125000,3,2,1,1,0,1500,1995,X\n"    // 4: no such lot size
               "10,200,H,500000.01,3,2,1,1,0,1500,1995,S\n" // 5: above the price slider
               "10,200,H,-1,3,2,1,1,0,1500,1995,S\n"        // 6: below it
               "10,200,H,125000,3,2,1,1,0,1500,1979,S\n"    // 7: before the year slider
               "640,701,H,125000,3,2,1,1,0,1500,1980,S\n"   // 8: X just off the map
               "0,-1,H,500000,3,2,1,1,0,1500,1980,T\n"      // 9: Y off it
               "10,58,H,125000,3,2,1,1,0,1500,1995,S\n"     // 10: its glyph centred under the Details panel
               "613,300,H,125000,3,2,1,1,0,1500,1995,S\n"   // 11: beyond the box's width
               "612,59,H,125000,3,2,1,1,0,1500,1995,S\n");  // 12: just in sight
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "wrote " + (mDir / "out.mdb").string() + ": table Houses, 11 rows, 9 warnings\n");
    const std::string in = (mDir / "in.csv").string();
    // In the order of the lines in the CSV, as the output is compared whole and not searched.
    const std::vector<std::string> expected = {
        in + ":3: warning: column Style, value \"h\": no Style check box stands for it (they stand for H, M "
             "and C), so none can hide this house",
        in + ":4: warning: column LotSize, value \"X\": no LotSize check box stands for it (they stand for "
             "T, S "
             "and L), so none can hide this house",
        in +
            ":5: warning: column AskingPrice, value 500000.01: the price slider runs from $0 to $500,000, so "
            "it can never show this house",
        in +
            ":6: warning: column AskingPrice, value -1: the price slider runs from $0 to $500,000, so it can "
            "never show this house",
        in +
            ":7: warning: column YearBuilt, value 1979: the year slider starts at 1980, so it can never show "
            "this house",
        in + ":8: warning: column X, value 640: the house lies off the 640 × 702 map (X 0 to 639)",
        in + ":9: warning: column Y, value -1: the house lies off the 640 × 702 map (Y 0 to 701)",
        in + ":10: warning: column Y, value 58: the house's glyph is centred at Y 78, under the Details "
             "panel, which covers the map above Y 79, so at most half of it shows",
        in + ":11: warning: column X, value 613: the house's glyph is centred at X 629, beyond the map box, "
             "which shows X 0 to 628 of the map, so at most half of it shows",
    };
    std::string joined;
    for (const std::string& line : expected)
        joined += line + "\n";
    EXPECT_EQ(result.err, joined);
    // Warnings must not keep the file from being written: the export opens it and starts with its
    // header.
    EXPECT_EQ(run("mdb-export " + quoted(mDir / "out.mdb") + " Houses").out.substr(0, 7), "Number,");
}

// rows counts the houses that must be written, so blank lines and rows of bare commas are left out
// of it.
struct SpreadsheetForm {
    std::string label;
    std::string csv;
    int rows;
    int warnedLine; // the line of the one row that warns (its Style is Q)
};

std::ostream& operator<<(std::ostream& os, const SpreadsheetForm& c) {
    return os << c.label;
}

class HousedbToolReadsSpreadsheets : public HousedbTool,
                                     public ::testing::WithParamInterface<SpreadsheetForm> {};

// One row has a Style that draws a warning, and the line number in that warning is what shows how
// the tool counted the line ends before it.
TEST_P(HousedbToolReadsSpreadsheets, WritesEveryRowAndCountsLinesAsAnEditorDoes) {
    const auto result = create(GetParam().csv);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "wrote " + (mDir / "out.mdb").string() + ": table Houses, " +
                              std::to_string(GetParam().rows) + " rows, 1 warning\n");
    EXPECT_NE(result.err.find("in.csv:" + std::to_string(GetParam().warnedLine) + ": warning: column Style"),
              std::string::npos)
        << result.err;
}

// A good row but for its Style, which is none of H, M and C: it loads and brings exactly one
// warning.
const std::string Q = "10,200,Q,125000,3,2,1,1,0,1500,1995,S";
// The header without its line end, so each form below can add its own kind.
const std::string H = Header.substr(0, Header.size() - 1);

INSTANTIATE_TEST_SUITE_P(
    Forms, HousedbToolReadsSpreadsheets,
    ::testing::Values(
        SpreadsheetForm{"ByteOrderMarkAndCrLf", "\xEF\xBB\xBF" + H + "\r\n" + GoodRow + "\r\n" + Q + "\r\n",
                        2, 3},
        SpreadsheetForm{"CarriageReturnsOnly", H + "\r" + GoodRow + "\r" + GoodRow + "\r" + Q + "\r", 3, 4},
        SpreadsheetForm{"BlankLinesAtTheEnd", H + "\n" + Q + "\n" + GoodRow + "\n\n\r\n\n", 2, 2},
        SpreadsheetForm{"EmptyRowsOfCommasAtTheEnd",
                        H + "\r\n" + GoodRow + "\r\n" + Q + "\r\n,,,,,,,,,,,\r\n,,,,,,,,,,,\r\n", 2, 3},
        SpreadsheetForm{"NoLineEndAfterTheLastRow", H + "\n" + GoodRow + "\n" + Q, 2, 3}),
    [](const auto& info) { return info.param.label; });

// Two values that would spoil a message if printed as they are: one of 100000 characters and one
// with a NUL inside. The NUL is added as a std::string of length one, since a string literal would
// end at it.
TEST_F(HousedbTool, HugeAndControlCharacterValuesAreShownShortAndWhole) {
    const std::string huge(100000, 'z');
    const auto result = create(Header + "10,200,H,125000,3,2,1,1,0,1500,1995," + huge + "\n" + "10,200,H,1" +
                               std::string(1, '\0') + "5,3,2,1,1,0,1500,1995,S\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(":2: column LotSize, value \"" + std::string(40, 'z') +
                              "\" (cut to its first 40 characters): the value is longer than"),
              std::string::npos)
        << result.err.substr(0, 300);
    // No run of 41 anywhere in the output means that the long value is cut wherever it is
    // mentioned, not just in the message checked above.
    EXPECT_EQ(result.err.find(std::string(41, 'z')), std::string::npos);
    // \x00 is the escape for the NUL and the 5 after it is the next character of the value, so the
    // whole reads 1, NUL, 5.
    EXPECT_NE(result.err.find(":3: column AskingPrice, value \"1\\x005\": the value is not an amount"),
              std::string::npos)
        << result.err;
    // The summary is printed last, so finding it shows that the output went on after the value
    // with the NUL.
    EXPECT_NE(result.err.find("would stop Brellix"), std::string::npos)
        << "the summary after the NUL got lost";
}

// The reason is the text after the output's path in the error message.
struct Refusal {
    std::string label;
    std::function<void(const test::ScratchDir&)> prepare; // makes "out" in the folder, beside in.csv
    std::string reason;
};

std::ostream& operator<<(std::ostream& os, const Refusal& c) {
    return os << c.label;
}

class HousedbToolRefusesOutput : public HousedbTool, public ::testing::WithParamInterface<Refusal> {};

// Puts something unsuitable at the output path and checks that the refusal changes neither it nor
// the input.
TEST_P(HousedbToolRefusesOutput, LeavesInputAndOutputAsTheyWere) {
    // Written before prepare runs, because one of the cases makes a hard link to it and that needs
    // an existing file.
    test::writeText(mDir / "in.csv", Header + GoodRow + "\n");
    GetParam().prepare(mDir);
    struct stat before {};
    // lstat looks at a link itself and not at its target, so it also works for the dangling link
    // and the loop. It stops the test as well if prepare made nothing.
    ASSERT_EQ(::lstat((mDir / "out").c_str(), &before), 0);
    const std::vector<std::string> entries = mDir.entries();

    const auto result = createFrom("out", "in.csv");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("brellix-housedb: cannot write " + (mDir / "out").string() + ": " +
                              GetParam().reason),
              std::string::npos)
        << result.err;
    EXPECT_EQ(bytesOf("in.csv"), Header + GoodRow + "\n");
    struct stat after {};
    ASSERT_EQ(::lstat((mDir / "out").c_str(), &after), 0);
    // The same inode number means that nothing was renamed over the path, and the mode includes
    // the file's type, so a pipe is still a pipe and a link still a link.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(mDir.entries(), entries);
}

// Link targets are relative and resolve from the scratch folder, except the one to the null
// device. The hard link has a name of its own, so the input cannot be recognised by comparing
// paths; the last case is a link that points to itself.
INSTANTIATE_TEST_SUITE_P(
    Targets, HousedbToolRefusesOutput,
    ::testing::Values(
        Refusal{"HardLinkToTheInput",
                [](const test::ScratchDir& d) { std::filesystem::create_hard_link(d / "in.csv", d / "out"); },
                "it is the input file"},
        Refusal{"SymbolicLinkToTheInput",
                [](const test::ScratchDir& d) { std::filesystem::create_symlink("in.csv", d / "out"); },
                "it is the input file"},
        Refusal{"Fifo", [](const test::ScratchDir& d) { ASSERT_EQ(::mkfifo((d / "out").c_str(), 0600), 0); },
                "it is a named pipe, not a file"},
        Refusal{"LinkToADevice",
                [](const test::ScratchDir& d) { std::filesystem::create_symlink("/dev/null", d / "out"); },
                "it is a device, not a file"},
        Refusal{"Folder", [](const test::ScratchDir& d) { std::filesystem::create_directory(d / "out"); },
                "it is a directory, not a file"},
        Refusal{"DanglingLink",
                [](const test::ScratchDir& d) { std::filesystem::create_symlink("nowhere.mdb", d / "out"); },
                "it is a symbolic link to nowhere.mdb, which does not exist"},
        Refusal{"LinkLoop",
                [](const test::ScratchDir& d) { std::filesystem::create_symlink("out", d / "out"); },
                "it is a symbolic link that leads round in a loop"}),
    [](const auto& info) { return info.param.label; });

TEST_F(HousedbTool, AnInputThatIsNoFileIsNamed) {
    std::filesystem::create_directory(mDir / "houses");
    // The pairs are of C strings; input is joined to the folder's path both for the command and
    // for the expected message.
    for (const auto& [input, reason] :
         {std::pair{"houses", ": is a directory, not a file"}, std::pair{"none.csv", ": cannot be opened"}}) {
        const auto result = createFrom("out.mdb", input);
        EXPECT_EQ(result.status, 1) << input;
        // rfind with position 0 matches at the start only, so the message must begin this way.
        EXPECT_EQ(result.err.rfind("brellix-housedb: " + (mDir / input).string() + reason, 0), 0u)
            << result.err;
    }
    EXPECT_EQ(mDir.entries(), std::vector<std::string>{"houses"});
}

// Input and output are literally the same path here. Writing would destroy the only copy of the
// data, so the refusal must come before in.csv is changed.
TEST_F(HousedbTool, TheSameFileByNameIsRefusedAndKept) {
    test::writeText(mDir / "in.csv", Header + GoodRow + "\n");
    const auto result = createFrom("in.csv", "in.csv");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("it is the input file"), std::string::npos) << result.err;
    EXPECT_EQ(bytesOf("in.csv"), Header + GoodRow + "\n");
}

// Starts from a good database of one house, then tries to replace it by one of 2000 under a file
// size limit too small for it.
TEST_F(HousedbTool, AWriteThatFailsKeepsThePreviousDatabaseByteForByte) {
    ASSERT_EQ(create(Header + GoodRow + "\n").status, 0);
    const std::string previous = bytesOf("out.mdb");
    std::string csv = Header;
    for (int i = 0; i < 2000; ++i)
        csv += GoodRow + "\n";
    // The file is written by hand because create has no parameter for the shell text in front of
    // the command.
    test::writeText(mDir / "in.csv", csv);
    // Files may grow to 20 KB only, and the write gets EFBIG instead of the signal: a full disk, in effect.
    const auto result = createFrom("out.mdb", "in.csv", "trap '' XFSZ; ulimit -f 20; ");
    EXPECT_EQ(result.status, 1);
    // Ignoring a signal is inherited by the program the shell starts, so the tool sees a failed
    // write and can report it. The limit holds in that shell and its children and does not touch
    // the test process.
    EXPECT_NE(result.err.find("brellix-housedb: cannot write " + (mDir / "out.mdb").string() +
                              ": its new contents cannot be written: File too large"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(bytesOf("out.mdb"), previous);
    // The partly written new contents must be gone too, whatever name they had.
    EXPECT_EQ(mDir.entries(), (std::vector<std::string>{"in.csv", "out.mdb"}));
}

// Where the file system has no nameless files, a create killed half way leaves its hidden file under
// its process number; the next create, of any number, removes it.
TEST_F(HousedbTool, AHiddenFileAKilledCreateLeftIsRemovedByTheNext) {
    test::writeText(mDir / ".out.mdb.partial-4194303", std::string(4096, 'x'));
    const auto result = create(Header + GoodRow + "\n");
    ASSERT_EQ(result.status, 0) << result.err;
    // The listing shows names with a leading dot, so the old partial file would appear here if it
    // were still in the folder.
    EXPECT_EQ(mDir.entries(), (std::vector<std::string>{"in.csv", "out.mdb"}));
}

TEST_F(HousedbTool, ReplacingAFileKeepsItsPermissions) {
    test::writeText(mDir / "out.mdb", "earlier");
    // 0640 lets the owner write, the group read and others do nothing. A new file under the common
    // umask 022 would get 0644, so the difference would show.
    std::filesystem::permissions(mDir / "out.mdb", std::filesystem::perms(0640));
    ASSERT_EQ(create(Header + GoodRow + "\n").status, 0);
    EXPECT_EQ(std::filesystem::status(mDir / "out.mdb").permissions(), std::filesystem::perms(0640));
    // Makes sure that the file was really replaced and did not keep its permissions simply by
    // being left alone.
    EXPECT_NE(bytesOf("out.mdb"), "earlier");
}

// The link must survive and its target get the new contents. The target is given relative to the
// folder of the link, so the tool has to resolve it from there and not from its working directory.
TEST_F(HousedbTool, ASymbolicLinkedOutputReplacesTheFileItLeadsTo) {
    std::filesystem::create_directory(mDir / "data");
    test::writeText(mDir / "data" / "houses.mdb", "earlier");
    std::filesystem::create_symlink("data/houses.mdb", mDir / "out.mdb");
    ASSERT_EQ(create(Header + GoodRow + "\n").status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(mDir / "out.mdb"));
    // The old contents were no database, so an export that succeeds shows that the new file is
    // behind the link.
    EXPECT_EQ(run("mdb-export " + quoted(mDir / "data" / "houses.mdb") + " Houses").status, 0);
}

// The help names the columns of the Houses table the tool writes, in its order, and keeps its lines
// as short as the others.
TEST_F(HousedbTool, HelpNamesEveryColumnOfTheTable) {
    const auto result = run(quoted(mTool) + " --help");
    ASSERT_EQ(result.status, 0);
    // The search starts at this phrase, as the usage text before it could contain column names in
    // another order.
    std::size_t at = result.out.find("IN.csv has");
    ASSERT_NE(at, std::string::npos) << result.out;
    for (const Column& column : housesTable().columns) {
        // The counter the tool fills in itself is named last, as one that may be added.
        const std::size_t found =
            result.out.find(column.name, column.type == ColumnType::AutoNumber ? 0 : at);
        EXPECT_NE(found, std::string::npos) << column.name << " missing or out of order in\n" << result.out;
        // Each name found becomes the start of the next search, which is what makes the order
        // count. The AutoNumber column is looked for in the whole text and does not move the
        // start.
        if (found != std::string::npos && column.type != ColumnType::AutoNumber)
            at = found;
    }
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 96u) << line;
}

struct SavedSheet {
    std::string label;
    std::string file; // in the fixtures folder, as LibreOffice Calc saved it (see make-fixtures.sh)
};

std::ostream& operator<<(std::ostream& os, const SavedSheet& c) {
    return os << c.label;
}

class HousedbToolReadsLibreOffice : public HousedbTool, public ::testing::WithParamInterface<SavedSheet> {};

// The same five houses saved from Calc in four locales, formatted and not: each gives the sheet's values
// back through mdb-export, with only the column Calc had besides the houses' warned about.
TEST_P(HousedbToolReadsLibreOffice, TheSheetsValuesComeBackThroughMdbExport) {
    // The sheet is read where it lies in the fixtures folder and not copied, so the scratch folder
    // receives the output alone.
    const std::filesystem::path sheet = std::filesystem::path(testfiles::housedbFixtures) / GetParam().file;
    const auto result = run(quoted(mTool) + " create " + quoted(mDir / "out.mdb") + " " + quoted(sheet));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "wrote " + (mDir / "out.mdb").string() + ": table Houses, 5 rows, 1 warning\n");
    // Warned about once, on the header's line, and not again for each of the five rows.
    EXPECT_EQ(result.err, sheet.string() +
                              ":1: warning: column \"Address\" (column 1) is no column of a house and is "
                              "ignored\n");
    // One expected text serves the five files: an amount written as $231,000.00 in one locale and
    // 231.000,00 € in another must both come out as 231000.0000.
    EXPECT_EQ(
        run("mdb-export " + quoted(mDir / "out.mdb") + " Houses").out,
        "Number,X,Y,Style,AskingPrice,Bedrooms,FullBath,HalfBath,Garage,View,FloorArea,YearBuilt,LotSize\n"
        "1,312,204,\"H\",231000.0000,3,2,1,1,0,1704,1994,\"S\"\n"
        "2,120,410,\"C\",89950.5000,2,1,0,0,1,980,2001,\"T\"\n"
        "3,500,650,\"M\",59900.0000,1,1,0,0,0,720,1985,\"T\"\n"
        "4,45,300,\"H\",488000.0000,5,3,2,1,1,4200,2005,\"L\"\n"
        "5,600,120,\"H\",305250.2500,4,2,1,1,0,2450,1999,\"S\"\n");
}

INSTANTIATE_TEST_SUITE_P(
    Locales, HousedbToolReadsLibreOffice,
    ::testing::Values(SavedSheet{"EnglishFormattedCommas", "en-formatted-comma.csv"},
                      SavedSheet{"GermanFormattedSemicolons", "de-formatted-semicolon.csv"},
                      SavedSheet{"GermanUnformattedSemicolons", "de-unformatted-semicolon.csv"},
                      SavedSheet{"FrenchFormattedTabs", "fr-formatted-tab.csv"},
                      SavedSheet{"SpanishFormattedSemicolons", "es-formatted-semicolon.csv"}),
    [](const auto& info) { return info.param.label; });

// options goes into the command line unquoted, so it may hold several words but no character the
// shell treats specially.
struct MisreadSheet {
    std::string label;
    std::string file;
    std::string options;
    std::string message; // found in the error output
};

std::ostream& operator<<(std::ostream& os, const MisreadSheet& c) {
    return os << c.label;
}

class HousedbToolToldWrongAboutASheet : public HousedbTool,
                                        public ::testing::WithParamInterface<MisreadSheet> {};

// Told the wrong separator or decimal mark, create refuses and says what the file looks like instead.
TEST_P(HousedbToolToldWrongAboutASheet, RefusesAndSaysHowToMendIt) {
    const std::filesystem::path sheet = std::filesystem::path(testfiles::housedbFixtures) / GetParam().file;
    const auto result = run(quoted(mTool) + " create " + GetParam().options + " " + quoted(mDir / "out.mdb") +
                            " " + quoted(sheet));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    // The sheet lies in the fixtures folder, so an empty scratch folder means that no output was
    // made.
    EXPECT_EQ(mDir.entries(), std::vector<std::string>{});
}

// In "231.000,00 €" read with a decimal point, the point comes first and the comma after it can
// only be a thousands separator in the wrong place. "$231,000.00" read with a decimal comma fails
// in the mirrored way. The tool therefore has to refuse and not guess an amount.
INSTANTIATE_TEST_SUITE_P(
    Options, HousedbToolToldWrongAboutASheet,
    ::testing::Values(
        MisreadSheet{
            "CommaForASemicolonFile", "de-formatted-semicolon.csv", "--separator ,",
            ":1: missing column X: the header looks separated by `;`, not `,`; give --separator ';' or "
            "leave --separator out"},
        MisreadSheet{
            "DecimalPointForGermanAmounts", "de-formatted-semicolon.csv", "--decimal-point",
            ":2: column AskingPrice, value \"231.000,00 €\": the value has a thousands separator after "
            "the decimal mark; this file's numbers are read with a decimal point (--decimal-point or "
            "--decimal-comma says otherwise), or save the cells unformatted"},
        MisreadSheet{
            "DecimalCommaForEnglishAmounts", "en-formatted-comma.csv", "--decimal-comma",
            ":2: column AskingPrice, value \"$231,000.00\": the value has a thousands separator after "
            "the decimal mark; this file's numbers are read with a decimal comma"}),
    [](const auto& info) { return info.param.label; });

// A zero device of the test's own, never the machine's.
TEST_F(HousedbTool, AnEndlessRunOfZeroBytesIsRefusedAtItsFirstLine) {
    // Character device 1, 5 is the zero device on Linux. Making a node takes privileges an
    // ordinary user lacks, and then the test is skipped and does not fail.
    if (::mknod((mDir / "zero").c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0)
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    const auto result = createFrom("out.mdb", "zero");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "brellix-housedb: " + (mDir / "zero").string() +
                  ":1: a row longer than 1 MiB, more than any house needs: this is no CSV table of "
                  "houses\n");
    EXPECT_FALSE(std::filesystem::exists(mDir / "out.mdb"));
}

TEST_F(HousedbTool, AnEndlessRunOfEmptyRowsStopsWithTheLineItReached) {
    test::writeText(mDir / "header.csv", Header);
    // The input is a pipe with a writer in the background. Opening a pipe to write waits until the
    // tool opens it to read, so in the foreground the line would hang before the tool started. yes
    // goes on for ever and ends when the tool closes its end.
    ASSERT_EQ(::mkfifo((mDir / "in.csv").c_str(), 0600), 0) << std::strerror(errno);
    // 12 bytes a row after the 89 of the header: the 64 MiB end in line 5592399.
    const auto result = createFrom("out.mdb", "in.csv",
                                   "(cat " + quoted(mDir / "header.csv") + "; yes ,,,,,,,,,,,) > " +
                                       quoted(mDir / "in.csv") + " 2>/dev/null & ");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "brellix-housedb: " + (mDir / "in.csv").string() +
                  ":5592399: the file goes on past 64 MiB, more than any table of houses Brellix can "
                  "load; reading stopped here\n");
    EXPECT_FALSE(std::filesystem::exists(mDir / "out.mdb"));
}

// arguments is appended to the quoted path of the tool as it stands, so it starts with a space
// unless it is empty.
struct Invocation {
    std::string label;
    std::string arguments;
    int status;
    bool toStandardOutput;
    std::string text; // found at the start of that output
};

std::ostream& operator<<(std::ostream& os, const Invocation& c) {
    return os << c.label;
}

class HousedbToolCommandLine : public HousedbTool, public ::testing::WithParamInterface<Invocation> {};

// What was asked for goes to standard output with status 0, and a wrong call is answered on
// standard error with status 2. The other stream must stay empty in both cases, so that a caller
// can pipe one without the other.
TEST_P(HousedbToolCommandLine, AnswersAsCommandLineProgramsDo) {
    const auto result = run(quoted(mTool) + GetParam().arguments);
    EXPECT_EQ(result.status, GetParam().status);
    const std::string& said = GetParam().toStandardOutput ? result.out : result.err;
    const std::string& silent = GetParam().toStandardOutput ? result.err : result.out;
    // Only the start is compared, so a case may give the first line and leave out the rest of a
    // long text.
    EXPECT_EQ(said.rfind(GetParam().text, 0), 0u) << said;
    EXPECT_EQ(silent, "");
}

// The files named here do not exist, yet the answers speak of the arguments: these are checked
// before a file is opened. --separator at the very end has no value left to take and is reported
// as an unknown option. The version text relies on BRELLIX_VERSION being a string literal, which
// the compiler joins to its neighbours.
INSTANTIATE_TEST_SUITE_P(
    Arguments, HousedbToolCommandLine,
    ::testing::Values(
        Invocation{"Help", " --help", 0, true, "Usage: brellix-housedb create [OPTION]... OUT.mdb IN.csv\n"},
        Invocation{"Version", " --version", 0, true, "brellix-housedb (Brellix) " BRELLIX_VERSION "\n"},
        Invocation{
            "Nothing", "", 2, false,
            "usage: brellix-housedb create [--separator SEP] [--decimal-comma | --decimal-point] OUT.mdb "
            "IN.csv\n"},
        Invocation{"SeparatorOfNoKind", " create --separator x a.mdb b.csv", 2, false,
                   "brellix-housedb: --separator takes , ; or tab, not 'x'\nusage: brellix-housedb create"},
        Invocation{"SeparatorWithoutValue", " create a.mdb b.csv --separator", 2, false,
                   "brellix-housedb: unknown option '--separator'\nusage:"},
        Invocation{"BothDecimalMarks", " create --decimal-comma --decimal-point a.mdb b.csv", 2, false,
                   "brellix-housedb: --decimal-comma and --decimal-point exclude each other\n"},
        Invocation{"CommaForBoth", " create --separator=, --decimal-comma a.mdb b.csv", 2, false,
                   "brellix-housedb: a comma cannot both separate the columns and mark the decimals\n"},
        Invocation{"TooFewForCreate", " create only-one-argument", 2, false, "usage: brellix-housedb create"},
        Invocation{"UnknownCommand", " convert a b", 2, false, "usage: brellix-housedb create"},
        Invocation{"UnknownOption", " --colour", 2, false, "usage: brellix-housedb create"}),
    [](const auto& info) { return info.param.label; });

} // namespace
} // namespace housedb
