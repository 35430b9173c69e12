/*
 * Writes Jet databases into a scratch folder and reads them back with the mdbtools programs and
 * the libmdb helpers, so the writer is judged by what another reader sees. Tables go through
 * writeDatabase, or through RowByRowTable and databaseImage, and the text mdb-export prints is
 * then compared with the expected text. Input that must be refused is checked by the text of the
 * WriteError. The parameterised cases live in tables whose labels become test names.
 */
#include "tools/housedb/jetwriter.h"
#include "tools/housedb/tests/mdbtools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

namespace housedb {
namespace {

using test::quoted;
using test::run;
using test::ScratchDir;

// Defined ahead of typeCases because that array copies it: objects of one source file are
// initialised in the order of their definitions.
const Cell Null = std::monostate{};

// gtest builds a new fixture object for each test, so each gets its own mDir and file names cannot
// clash between tests.
class MdbToolsTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so a machine without the programs
    // reports the missing one by name instead of a row of odd export failures.
    void SetUp() override {
        for (const char* tool : {"mdb-ver", "mdb-export", "mdb-tables"})
            ASSERT_TRUE(test::onPath(tool))
                << tool << " is not on PATH; it comes with the Debian package mdbtools";
    }

    // The date format is passed explicitly so that DateTime cells print in a known form. The table
    // name goes into the shell command unquoted, so it must be a single plain word; "Other Table"
    // would be split in two.
    std::string exportTable(const std::filesystem::path& file, const std::string& table) const {
        const auto result = run("mdb-export -T '%Y-%m-%d %H:%M:%S' " + quoted(file) + " " + table);
        // EXPECT rather than ASSERT, because the fatal macros return nothing and so do not compile
        // in a function that returns a string.
        EXPECT_EQ(result.status, 0) << result.err;
        // A warning counts as a failure too: the export can end with status 0 and still have
        // complained about the file.
        EXPECT_EQ(result.err, "");
        return result.out;
    }

    ScratchDir mDir;
};

// One column and the cells to put in it, a row for each cell. The two lists must be of the same
// length, since the export is compared whole; a Null cell needs its line of text as well.
struct TypeCase {
    std::string label;
    Column column;
    std::vector<Cell> cells;
    std::vector<std::string> exported; // mdb-export's text for each cell, in order
};

// Without this operator gtest would print a failing parameter as raw bytes. It has to stand in the
// namespace of the type to be found by argument lookup.
std::ostream& operator<<(std::ostream& os, const TypeCase& c) {
    return os << c.label;
}

// Memos of every size class: inline, one long-value page, a chain of them.
const std::string Latin1024(1024, 'y');
const std::string Latin1500(1500, 'z');
const std::string Long3000(3000, 'x');
// std::string(n, c) can repeat a single char only, and one character of Tokyo5000 is three bytes
// of UTF-8. A count of zero or less gives an empty string.
std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}
// 5000 characters are 15000 bytes of UTF-8 here, but two bytes each in UCS-2, so 10000 bytes in
// the database: more than two pages of 4096 can hold.
const std::string Tokyo5000 = repeated("\u6771", 5000);

// Currency counts ten-thousandths, so 125000 ticks read 12.5000. DateTime counts days from
// 1899-12-30, the fraction being the time: 36526.75 is 18:00 on 2000-01-01. A Null AutoNumber
// takes the row's position, so the third row gets 3 although the row before holds 10. A Null
// Boolean reads back as 0, the same as false. Decimal with scale 4 pads 0.5 to 0.5000.
const TypeCase typeCases[] = {
    {"Boolean", {"V", ColumnType::Boolean}, {true, false, Null}, {"1", "0", "0"}},
    {"Byte",
     {"V", ColumnType::Byte},
     {std::int64_t{0}, std::int64_t{255}, std::int64_t{17}, Null},
     {"0", "255", "17", ""}},
    {"Integer",
     {"V", ColumnType::Integer},
     {std::int64_t{-32768}, std::int64_t{32767}, std::int64_t{0}, Null},
     {"-32768", "32767", "0", ""}},
    {"Long",
     {"V", ColumnType::Long},
     {std::int64_t{std::numeric_limits<std::int32_t>::min()},
      std::int64_t{std::numeric_limits<std::int32_t>::max()}, Null},
     {"-2147483648", "2147483647", ""}},
    {"AutoNumber", {"V", ColumnType::AutoNumber}, {Null, std::int64_t{10}, Null}, {"1", "10", "3"}},
    {"Currency",
     {"V", ColumnType::Currency},
     {CurrencyTicks{125000}, CurrencyTicks{12345}, CurrencyTicks{-1},
      CurrencyTicks{std::numeric_limits<std::int64_t>::max()},
      CurrencyTicks{std::numeric_limits<std::int64_t>::min()}, Null},
     {"12.5000", "1.2345", "-0.0001", "922337203685477.5807", "-922337203685477.5808", ""}},
    {"Single",
     {"V", ColumnType::Single},
     {1.5, -0.25, std::int64_t{7}, 3.4e38, Null},
     {"1.5", "-0.25", "7", "3.4e+38", ""}},
    {"Double",
     {"V", ColumnType::Double},
     {3.141592653589793, -2.5e-300, 1e308, std::int64_t{123456789}, Null},
     {"3.141592653589793", "-2.5e-300", "1e+308", "123456789", ""}},
    {"DateTime",
     {"V", ColumnType::DateTime},
     {0.0, 36526.75, 45000.5, Null},
     {"\"1899-12-30 00:00:00\"", "\"2000-01-01 18:00:00\"", "\"2023-03-15 12:00:00\"", ""}},
    {"Text",
     {"V", ColumnType::Text, 10},
     {std::string("H"), std::string("Grüße"), std::string("東京タワー"), std::string("a,b \"q\""), Null},
     {"\"H\"", "\"Grüße\"", "\"東京タワー\"", "\"a,b \"\"q\"\"\"", ""}},
    {"Memo",
     {"V", ColumnType::Memo},
     {Latin1024, Latin1500, Long3000, Tokyo5000, std::string("line1\nline2 ☃"), Null},
     {"\"" + Latin1024 + "\"", "\"" + Latin1500 + "\"", "\"" + Long3000 + "\"", "\"" + Tokyo5000 + "\"",
      "\"line1\nline2 ☃\"", ""}},
    {"Decimal",
     {"V", ColumnType::Decimal, 255, 18, 4},
     {std::string("-12345678901234.5678"), std::string("0.5"), std::int64_t{42}, Null},
     {"-12345678901234.5678", "0.5000", "42.0000", ""}},
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one of MdbToolsTest.
class ColumnTypeRoundTrip : public MdbToolsTest, public ::testing::WithParamInterface<TypeCase> {};

// Builds table T with the single column V and compares the complete export, so a lost row, a
// swapped order or a differing digit fails alike.
TEST_P(ColumnTypeRoundTrip, MdbExportGivesBackEveryValue) {
    const TypeCase& c = GetParam();
    TableData table{"T", {c.column}, {}};
    for (const Cell& cell : c.cells)
        table.rows.push_back({cell});
    const auto file = mDir / "types.mdb";
    writeDatabase(file, {table});

    EXPECT_EQ(run("mdb-ver " + quoted(file)).out, "JET4\n");
    std::string expected = "V\n";
    for (const std::string& text : c.exported)
        expected += text + "\n";
    // Compared as one string and not line by line, because a memo holds a line break inside its
    // quotes and would count as two lines.
    EXPECT_EQ(exportTable(file, "T"), expected);
}

// The label becomes the end of the test name, so labels must be unique within the table and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryType, ColumnTypeRoundTrip, ::testing::ValuesIn(typeCases),
                         [](const auto& info) { return info.param.label; });

// The export prints a zero-length text and a Null alike, as an empty field, so this test asks
// libmdb for the null flags instead.
TEST_F(MdbToolsTest, ZeroLengthTextStaysApartFromNull) {
    TableData table{
        "T", {{"S", ColumnType::Text, 5}, {"M", ColumnType::Memo}, {"I", ColumnType::Integer}}, {}};
    // The all-Null row stands between two filled ones, so flags carried over from one row to the
    // next would show. The integer 0 in the first row must not pass for Null either.
    table.rows = {{std::string(""), std::string(""), std::int64_t{0}},
                  {Null, Null, Null},
                  {std::string("x"), std::string("y"), std::int64_t{1}}};
    const auto file = mDir / "empty.mdb";
    writeDatabase(file, {table});

    const std::vector<std::vector<bool>> expected = {
        {false, false, false}, {true, true, true}, {false, false, false}};
    EXPECT_EQ(test::nullFlags(file, "T"), expected);
}

TEST_F(MdbToolsTest, CatalogListsEveryTable) {
    // housesTable() comes without rows, so the export of Houses below is its header line and
    // nothing more.
    TableData empty = housesTable();
    TableData other{"Other Table", {{"A", ColumnType::Long}}, {{std::int64_t{1}}}};
    const auto file = mDir / "two.mdb";
    writeDatabase(file, {empty, other});

    EXPECT_EQ(run("mdb-tables -1 " + quoted(file)).out, "Houses\nOther Table\n");
    EXPECT_EQ(
        exportTable(file, "Houses"),
        "Number,X,Y,Style,AskingPrice,Bedrooms,FullBath,HalfBath,Garage,View,FloorArea,YearBuilt,LotSize\n");
}

// mapKind is the kind of usage map the table must end up with, as usageMapKind returns it: 0
// inline, 1 reference.
struct LargeCase {
    std::string label;
    std::size_t rows;
    bool wide; // rows of about 330 bytes: more pages than an inline usage map covers
    int mapKind;
};

std::ostream& operator<<(std::ostream& os, const LargeCase& c) {
    return os << c.label;
}

class LargeTable : public MdbToolsTest, public ::testing::WithParamInterface<LargeCase> {};

// Counts the exported lines and looks at the last one instead of comparing the whole text, which
// would make a failure message of megabytes.
TEST_P(LargeTable, EveryRowIsExported) {
    const LargeCase& c = GetParam();
    TableData table = housesTable();
    if (c.wide)
        table.columns.push_back({"Note", ColumnType::Text, 200});
    // Starts at 1 so that n runs along with the Number column, whose last value is compared with
    // the row count below.
    for (std::size_t n = 1; n <= c.rows; ++n) {
        table.rows.push_back(sampleHouseRow(static_cast<std::int64_t>(n)));
        if (c.wide)
            table.rows.back().push_back(std::string(150, static_cast<char>('a' + n % 26)));
    }
    const auto file = mDir / "large.mdb";
    writeDatabase(file, {table});

    // Pins the layout the case is meant to reach. If rows became small enough for an inline map,
    // the wide case would still export well but no longer cover the reference map.
    EXPECT_EQ(test::usageMapKind(file, "Houses"), c.mapKind);
    std::istringstream lines(exportTable(file, "Houses"));
    std::string line;
    std::size_t count = 0;
    std::string last;
    while (std::getline(lines, line)) {
        ++count;
        last = line;
    }
    // The header is a line too, hence one more than the rows.
    EXPECT_EQ(count, c.rows + 1);
    EXPECT_EQ(last.substr(0, last.find(',')), std::to_string(c.rows));
}

// 32767 is the largest signed 16-bit number, so the first two cases lie on both sides of it. In
// the wide case about 12 rows of 330 bytes fit a page of 4082, which makes some 2700 data pages.
INSTANTIATE_TEST_SUITE_P(Sizes, LargeTable,
                         ::testing::Values(LargeCase{"Houses32767", 32767, false, 0},
                                           LargeCase{"Houses32768", 32768, false, 0},
                                           LargeCase{"Wide32768", 32768, true, 1}),
                         [](const auto& info) { return info.param.label; });

// The message is looked for anywhere in the WriteError text, so a case may leave out the table and
// row in front.
struct ErrorCase {
    std::string label;
    TableData table;
    std::string message;
};

std::ostream& operator<<(std::ostream& os, const ErrorCase& c) {
    return os << c.label;
}

// Columns of 255 characters outside Latin-1, two bytes each.
TableData wideTextRow(int columns) {
    // Starts with one empty row, and the loop adds a column and its cell together, so the row is
    // never ragged and fails for its size alone.
    TableData table{"T", {}, {{}}};
    std::string text;
    for (int i = 0; i < 255; ++i)
        text += "\u6771";
    for (int c = 0; c < columns; ++c) {
        table.columns.push_back({"C" + std::to_string(c), ColumnType::Text, 255});
        table.rows[0].push_back(text);
    }
    return table;
}

// The single cell lies in row 1 of table T, as the messages count rows from 1.
TableData oneCell(Column column, Cell cell) {
    return {"T", {std::move(column)}, {{std::move(cell)}}};
}

// Cells are not converted to a column's kind here: the integer 1 is no Boolean and 1.5 no
// currency. The house character takes four bytes of UTF-8, which means a code point above U+FFFF
// that UCS-2 cannot hold. Nine texts of 255 characters are 9 * 510 = 4590 bytes; with 26 bytes for
// column count, offsets and null mask the row has 4616.
const ErrorCase errorCases[] = {
    {"IntegerTooLarge", oneCell({"X", ColumnType::Integer}, std::int64_t{40000}),
     "table T, row 1, column X: value 40000 does not fit Integer (-32768..32767)"},
    {"ByteNegative", oneCell({"B", ColumnType::Byte}, std::int64_t{-1}),
     "column B: value -1 does not fit Byte (0..255)"},
    {"BooleanFromNumber", oneCell({"G", ColumnType::Boolean}, std::int64_t{1}),
     "column G: value 1 is an integer, not a Boolean"},
    {"CurrencyFromDouble", oneCell({"P", ColumnType::Currency}, 1.5),
     "column P: value 1.5 is a number, not a currency"},
    {"TextTooLong", oneCell({"S", ColumnType::Text, 1}, std::string("HH")),
     "column S: value \"HH\" is longer than Text(1)"},
    {"TextOutsideUcs2", oneCell({"S", ColumnType::Text, 9}, std::string("\xF0\x9F\x8F\xA0")),
     "outside UCS-2"},
    {"TextFromNumber", oneCell({"S", ColumnType::Text, 9}, std::int64_t{5}),
     "value 5 is an integer, not text for Text"},
    {"DecimalTooPrecise", oneCell({"D", ColumnType::Decimal, 255, 10, 2}, std::string("1.234")),
     "has more than 2 digits after the point"},
    {"RowLargerThanAPage", wideTextRow(9), "table T, row 1: its 4616 bytes do not fit a page of 4082"},
    {"RaggedRow",
     {"T", {{"A", ColumnType::Long}}, {{std::int64_t{1}, std::int64_t{2}}}},
     "row 1: 2 cells for 1 columns"},
    {"DuplicateColumn",
     {"T", {{"A", ColumnType::Long}, {"A", ColumnType::Byte}}, {}},
     "column \"A\" appears twice"},
    {"TextLengthZero", {"T", {{"S", ColumnType::Text, 0}}, {}}, "text length 0 is outside 1..255"},
    {"SystemName", {"MSysHouses", {{"A", ColumnType::Long}}, {}}, "reserved for system tables"},
};

// Derives from TestWithParam directly, as nothing is read back and the mdbtools programs are not
// needed.
class WriterRejects : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(WriterRejects, NamesWhatDoesNotFitAndWritesNothing) {
    ScratchDir dir;
    const auto file = dir / "bad.mdb";
    try {
        writeDatabase(file, {GetParam().table});
        // FAIL returns from the test, so the check for a leftover file below runs only after a
        // WriteError.
        FAIL() << "no WriteError";
    } catch (const WriteError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    // A refused table must leave no file at all, not even an empty or half written one.
    EXPECT_FALSE(std::filesystem::exists(file));
}

INSTANTIATE_TEST_SUITE_P(BadInput, WriterRejects, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return info.param.label; });

struct RowByRowCase {
    const char* label;
    int rows;
    bool memo;
};

std::ostream& operator<<(std::ostream& os, const RowByRowCase& c) {
    return os << c.label;
}

class RowByRow : public MdbToolsTest, public ::testing::WithParamInterface<RowByRowCase> {};

// Every third row gets a memo of 3000 characters, the others one of 10. The test calls it again
// for the expected text, so it must depend on n alone.
std::string memoOfRow(int n) {
    return std::string(n % 3 == 0 ? 3000 : 10, 'm');
}

// A table built row by row reads back whole: every row in order, a Null AutoNumber given by the row's
// position, long memos on their own pages.
TEST_P(RowByRow, EveryRowReadsBack) {
    // Serves as the layout only; the rows arrive one at a time through add.
    TableData layout = housesTable();
    if (GetParam().memo)
        layout.columns.push_back({"Notes", ColumnType::Memo});
    RowByRowTable built(layout);
    for (int n = 1; n <= GetParam().rows; ++n) {
        std::vector<Cell> row = sampleHouseRow(n);
        // In rows 7, 14 and so on the Number is left to the table. The export must still show n
        // there, which holds only if the position counts from 1.
        if (n % 7 == 0)
            row[0] = Null;
        if (GetParam().memo)
            row.push_back(memoOfRow(n));
        built.add(row);
    }
    EXPECT_EQ(built.rowCount(), std::size_t(GetParam().rows));
    // The table is moved into databaseImage, so its row count has to be read before this line.
    const std::vector<std::uint8_t> image = databaseImage(std::move(built));
    const auto file = mDir / "rowbyrow.mdb";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before mdb-export opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));

    std::istringstream lines(exportTable(file, "Houses"));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)); // the header
    int n = 0;
    while (std::getline(lines, line)) {
        ++n;
        // ASSERT stops at the first wrong row; one lost row would otherwise report each of the
        // thousands after it.
        ASSERT_EQ(line.substr(0, line.find(',')), std::to_string(n)) << "row " << n << ": " << line;
        if (GetParam().memo) {
            // The memo is the last column and holds no comma, so what follows the last comma is
            // the whole quoted memo.
            ASSERT_EQ(line.substr(line.rfind(',') + 1), '"' + memoOfRow(n) + '"') << "row " << n;
        }
    }
    // Catches rows missing at the end, which the loop cannot notice. For the empty table n stays
    // 0.
    EXPECT_EQ(n, GetParam().rows);
}

// Of the 40 rows with memos, 13 carry a long one (rows 3, 6, up to 39). The label is a const
// char*, so it is turned into the std::string gtest wants as a name.
INSTANTIATE_TEST_SUITE_P(Tables, RowByRow,
                         ::testing::Values(RowByRowCase{"Empty", 0, false}, RowByRowCase{"Few", 5, false},
                                           RowByRowCase{"AsManyAsBrellixLoads", 32767, false},
                                           RowByRowCase{"LongMemos", 40, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// Nothing is written to disk, so this needs neither the fixture nor mdbtools. The bad cell must be
// refused by add itself, before an image is made.
TEST(RowByRowTable, RefusesACellAsTheWriterDoes) {
    RowByRowTable built(housesTable());
    std::vector<Cell> row = sampleHouseRow(1);
    row[housesTable().indexOf("Style")] = std::string("too long");
    try {
        built.add(row);
        FAIL() << "accepted";
    } catch (const WriteError& e) {
        EXPECT_NE(std::string(e.what()).find("column Style"), std::string::npos) << e.what();
    }
    // A refused row must not be counted, or the positions given to later Null AutoNumbers would
    // shift.
    EXPECT_EQ(built.rowCount(), 0u);
}

} // namespace
} // namespace housedb
