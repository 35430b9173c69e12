/*
 * Writes small Jet databases with the housedb writer and reads them back through a DataControl, to
 * fix which Variant each column type turns into. One table has a column for each type and three
 * rows: an edge value, Null, and an ordinary or empty value. The fixture builds that file anew for
 * each of its tests, which then walk the rows with moveNext. A second, parameterized group does
 * the same round trip for single texts, ASCII and not.
 */
#include "platform/jet/connectionstring.h"
#include "platform/jet/datacontrol.h"
#include "platform/jet/tests/tempfolder.h"
#include "platform/runtime/tests/namedcase.h"
#include "tools/housedb/jetwriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using housedb::Cell;
using housedb::ColumnType;
using platform::Currency;
using platform::Variant;
using platform::jet::DataControl;
using platform::jet::Recordset;

namespace {

struct TypeCase {
    const char* column;
    ColumnType type;
    // The reader's own enumeration, separate from the writer's. The two differ for a counter,
    // which is written as AutoNumber and read as Long.
    platform::jet::ColumnType readType;
    Cell written;     // first row: a value at the edge of the type
    Variant expected; // what the reader gives for it
    Variant whenNull; // second row: every cell written as Null
    Cell second = {}; // third row: an ordinary or empty value
    Variant expectedSecond = Variant::null();
};

// Longer than the 255 characters a Jet Text column can hold, so only a Memo column can take it.
const std::string memoText(600, 'm');

std::vector<TypeCase> typeCases() {
    using R = platform::jet::ColumnType;
    // Two columns do not read Null back as Null: YesNo gives False, and the counter numbers its
    // rows 1, 2, 3 although no cell supplies a value. Single values are compared as floats, since
    // -0.1 is rounded on its way through the column. A Decimal is its digits and a scale: "2.500"
    // is 2500 with scale 3, trailing zeros kept.
    return {
        {"YesNo", ColumnType::Boolean, R::YesNo, true, Variant(true), Variant(false), false, Variant(false)},
        {"Small", ColumnType::Byte, R::Byte, int64_t{255}, Variant::byte(255), Variant::null(), int64_t{0},
         Variant::byte(0)},
        {"Whole", ColumnType::Integer, R::Integer, int64_t{-32768}, Variant(int16_t{-32768}), Variant::null(),
         int64_t{32767}, Variant(int16_t{32767})},
        {"Big", ColumnType::Long, R::Long, int64_t{-2147483648LL}, Variant(int32_t{-2147483647 - 1}),
         Variant::null(), int64_t{2147483647}, Variant(int32_t{2147483647})},
        {"Counter", ColumnType::AutoNumber, R::Long, Cell{}, Variant(int32_t{1}), Variant(int32_t{2}), Cell{},
         Variant(int32_t{3})},
        {"Price", ColumnType::Currency, R::Currency,
         housedb::CurrencyTicks{std::numeric_limits<int64_t>::max()},
         Variant(Currency::fromTicks(std::numeric_limits<int64_t>::max())), Variant::null(),
         housedb::CurrencyTicks{1499995000}, Variant(Currency::fromTicks(1499995000))},
        {"Ratio", ColumnType::Single, R::Single, 2.5, Variant(2.5f), Variant::null(), -0.1, Variant(-0.1f)},
        {"Exact", ColumnType::Double, R::Double, 0.1, Variant(0.1), Variant::null(), 3.5, Variant(3.5)},
        {"Built", ColumnType::DateTime, R::DateTime, 46374.75, Variant::date(46374.75), Variant::null(), -1.5,
         Variant::date(-1.5)},
        {"Code", ColumnType::Text, R::Text, std::string("Grüße, \"h\"; x"), Variant("Grüße, \"h\"; x"),
         Variant::null(), std::string(), Variant("")},
        {"Notes", ColumnType::Memo, R::Memo, memoText, Variant(memoText), Variant::null(), std::string(),
         Variant("")},
        {"Amount", ColumnType::Decimal, R::Decimal, std::string("-123456789012.345"),
         Variant::decimal(-123456789012345, 3), Variant::null(), std::string("2.500"),
         Variant::decimal(2500, 3)},
    };
}

class TypeMapping : public testing::Test {
protected:
    void SetUp() override {
        // The three rows start empty, and each pass of the loop adds one column and one cell to
        // every row, which keeps cell i under column i.
        housedb::TableData table{"AllTypes", {}, {{}, {}, {}}};
        for (const TypeCase& c : mCases) {
            housedb::Column column{c.column, c.type};
            // The scale of 3 matches the expected Decimal values, and the 15 digits of
            // -123456789012.345 fit within a precision of 18.
            if (c.type == ColumnType::Decimal) {
                column.precision = 18;
                column.scale = 3;
            }
            table.columns.push_back(column);
            table.rows[0].emplace_back(c.written);
            table.rows[1].emplace_back(std::monostate{});
            table.rows[2].emplace_back(c.second);
        }
        mPath = mTemp.file("alltypes.mdb");
        housedb::writeDatabase(mPath, {table});
        mControl.setConnectionString(platform::jet::ConnectionString::forJetDatabase(mPath).toString());
        mControl.setRecordSource("select * from AllTypes");
    }

    // Members are destroyed in reverse order, so the control is gone before the temporary folder
    // is removed. Keep mTemp declared ahead of mControl.
    const std::vector<TypeCase> mCases = typeCases();
    jettest::TempFolder mTemp;
    std::string mPath;
    DataControl mControl;
};

// The recordset already stands on the first row, so three moves pass rows two and three and arrive
// at the end.
TEST_F(TypeMapping, EveryColumnTypeReadsAsItsVariant) {
    Recordset& rs = mControl.recordset();
    for (const TypeCase& c : mCases) {
        EXPECT_EQ(rs.fields(c.column).type(), c.readType) << c.column;
        EXPECT_EQ(rs.fields(c.column).value(), c.expected) << c.column;
    }
    rs.moveNext();
    for (const TypeCase& c : mCases)
        EXPECT_EQ(rs.fields(c.column).value(), c.whenNull) << c.column;
    rs.moveNext();
    for (const TypeCase& c : mCases)
        EXPECT_EQ(rs.fields(c.column).value(), c.expectedSecond) << c.column;
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
}

// Looks at the second row, written as Null, and then at the third, written as an empty string. The
// type is checked as well as the text, so that a Null cannot pass for "".
TEST_F(TypeMapping, NullAndEmptyTextAreToldApart) {
    Recordset& rs = mControl.recordset();
    rs.moveNext();
    EXPECT_TRUE(rs.fields("Code").value().isNull());
    EXPECT_TRUE(rs.fields("Notes").value().isNull());
    rs.moveNext();
    EXPECT_EQ(rs.fields("Code").value().type(), platform::VariantType::String);
    EXPECT_EQ(rs.fields("Code").value().toText(), "");
    EXPECT_EQ(rs.fields("Notes").value().type(), platform::VariantType::String);
}

// The table name comes back as it is stored in the file, not as the query spelled it.
TEST_F(TypeMapping, TableAndColumnNamesIgnoreCase) {
    mControl.setRecordSource("SELECT * FROM alltypes");
    Recordset& rs = mControl.recordset();
    EXPECT_EQ(rs.tableName(), "AllTypes");
    EXPECT_EQ(rs.fields("pRiCe").value(), Variant(Currency::fromTicks(std::numeric_limits<int64_t>::max())));
}

// Text stored in Jet's compressed form is taken from its bytes when they are ASCII, and converted by
// mdbtools otherwise; both must give back exactly what was written.
struct TextCase : platform::testing::NamedCase {
    std::string text;
};

class TextValues : public testing::TestWithParam<TextCase> {};

TEST_P(TextValues, ReadBackAsWritten) {
    jettest::TempFolder temp;
    const std::string path = temp.file("text.mdb");
    housedb::writeDatabase(path,
                           {housedb::TableData{"Texts", {{"Code", ColumnType::Text}}, {{GetParam().text}}}});
    DataControl control;
    control.setConnectionString(platform::jet::ConnectionString::forJetDatabase(path).toString());
    control.setRecordSource("select * from Texts");
    EXPECT_EQ(control.recordset().fields("Code").value(), Variant(GetParam().text));
}

// The texts are UTF-8 bytes. A hex escape swallows every hex digit after it, so the character
// following one must not be 0-9 or a-f: the space in "\xbc ok" and the m in "\xa9mega" end theirs.
// Octal escapes stop after three digits, which lets "\001a" hold a control character and then the
// letter a. The 255 letters fill a Text column to its limit.
INSTANTIATE_TEST_SUITE_P(CompressedOrNot, TextValues,
                         testing::Values(TextCase{{"OneLetter"}, "H"},
                                         TextCase{{"FullLengthAscii"}, std::string(255, 'x')},
                                         TextCase{{"AsciiEdges"}, "\001a\tb\177"},
                                         TextCase{{"LatinLetterLast"}, "Lot size \xc3\xbc"},
                                         TextCase{{"LatinLetterFirst"}, "\xc3\xbc ok"},
                                         TextCase{{"BeyondLatin"}, "\xce\xa9mega"}),
                         platform::testing::caseName);

} // namespace
