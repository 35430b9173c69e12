/*
 * Checks the reader of the binary table stream against streams built by hand. A small builder
 * spells the header, row and end marks. A shared list of cells supplies both the bytes that go
 * into the row and the values expected back. The tests pass the header first, then ask for the
 * row, and look at the cells through the places the row call filled in. One test reads an intact
 * row, and the others cut the row short or give a cell an unknown tag.
 */
#include "platform/jet/tablestream.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::ErrorKind;
using platform::RuntimeError;
using platform::VariantType;
using platform::jet::CellPlace;
using platform::jet::ColumnType;
using platform::jet::TableStreamReader;

// A stream spelled byte by byte, as the reading child writes it.
struct StreamBytes {
    std::string bytes;

    // Appends the value's own memory, so the width in the stream is that of the argument's type
    // and the byte order is the machine's. Callers therefore cast explicitly: int16_t(-2) gives
    // the two bytes 376 377 (octal) on a little-endian machine, while a plain -2 would give four.
    template <typename T> StreamBytes& number(T value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    StreamBytes& byte(int value) { return number(uint8_t(value)); }
    // A 32-bit length comes first and no terminator follows: "Stdard" takes 4 + 6 bytes, and an
    // empty text is just four zero bytes.
    StreamBytes& text(const std::string& value) {
        number(uint32_t(value.size()));
        bytes += value;
        return *this;
    }
    StreamBytes& tag(VariantType type) { return byte(int(type)); }
};

// One cell of the row below: its bytes in the stream and the type and payload it is read back as.
struct CellCase {
    // Serves as the column's name in the header and as the label in failure messages.
    const char* name;
    std::string cell;
    VariantType type;
    std::string payload;
};

std::string bytesOf(StreamBytes spelled) {
    return spelled.bytes;
}

// Built once and returned by reference, so the stream builder and the checking loop see the same
// cases in the same order. Case i is column i of the row.
const std::vector<CellCase>& cellCases() {
    static const std::vector<CellCase> cases = {
        {"Empty", bytesOf(StreamBytes().tag(VariantType::Empty)), VariantType::Empty, ""},
        {"Null", bytesOf(StreamBytes().tag(VariantType::Null)), VariantType::Null, ""},
        {"Boolean", bytesOf(StreamBytes().tag(VariantType::Boolean).byte(1)), VariantType::Boolean, "\1"},
        {"Byte", bytesOf(StreamBytes().tag(VariantType::Byte).byte(200)), VariantType::Byte, "\310"},
        {"Integer", bytesOf(StreamBytes().tag(VariantType::Integer).number(int16_t(-2))),
         VariantType::Integer, "\376\377"},
        {"Long", bytesOf(StreamBytes().tag(VariantType::Long).number(int32_t(7))), VariantType::Long,
         std::string("\7\0\0\0", 4)},
        {"Currency", bytesOf(StreamBytes().tag(VariantType::Currency).number(int64_t(2495000000))),
         VariantType::Currency, bytesOf(StreamBytes().number(int64_t(2495000000)))},
        {"Double", bytesOf(StreamBytes().tag(VariantType::Double).number(0.5)), VariantType::Double,
         bytesOf(StreamBytes().number(0.5))},
        {"Text", bytesOf(StreamBytes().tag(VariantType::String).text("Stdard")), VariantType::String,
         "Stdard"},
        {"EmptyText", bytesOf(StreamBytes().tag(VariantType::String).text("")), VariantType::String, ""},
        {"Decimal", bytesOf(StreamBytes().tag(VariantType::Decimal).number(int64_t(125)).byte(2)),
         VariantType::Decimal, bytesOf(StreamBytes().number(int64_t(125)).byte(2))},
        // A cell the child could not read: its error kind and the index of its problem's text.
        {"Problem",
         bytesOf(StreamBytes().byte(TableStreamReader::problemTag).byte(int(ErrorKind::Overflow)).byte(0)),
         VariantType::Empty, ""},
        {"LongAfterProblem", bytesOf(StreamBytes().tag(VariantType::Long).number(int32_t(-1))),
         VariantType::Long, "\377\377\377\377"},
    };
    return cases;
}

// A table of one column per case, one row holding every case's cell, then the end mark.
std::string streamOfEveryCell() {
    // The header is the mark 'H', the table name, the column count, a name and type byte for each
    // column, and the row count. Each column is declared Text although the cells hold other types,
    // so the test passes only if a cell's type comes from its own tag.
    StreamBytes s;
    s.byte('H').text("Houses").number(uint32_t(cellCases().size()));
    for (const CellCase& c : cellCases())
        s.text(c.name).byte(int(ColumnType::Text));
    s.number(uint32_t(1)).byte('R');
    for (const CellCase& c : cellCases())
        s.bytes += c.cell;
    return s.byte('Z').bytes;
}

// The header has to be consumed before row() can find the row mark. The places are sized to the
// column count here, because row() is handed them to fill, one per column.
TableStreamReader readerAfterHeader(std::string bytes, std::vector<CellPlace>& places) {
    TableStreamReader reader(std::move(bytes), "/data/housedata.mdb");
    std::string table;
    std::vector<std::pair<std::string, ColumnType>> columns;
    std::size_t rows = 0;
    reader.header(table, columns, rows);
    places.resize(columns.size());
    return reader;
}

TEST(TableStreamReader, EveryKindOfCellIsPlacedOnItsBytes) {
    std::vector<CellPlace> places;
    TableStreamReader reader = readerAfterHeader(streamOfEveryCell(), places);
    ASSERT_TRUE(reader.row(places));
    for (std::size_t i = 0; i < cellCases().size(); ++i) {
        const CellCase& c = cellCases()[i];
        const platform::jet::CellBytes cell = reader.bytesOf(places[i]);
        // A problem cell has no value type, so the type and payload in its case are mere fillers.
        // Its error kind is checked through cell() instead. The Long that follows it shows that
        // the reader stepped over exactly the problem's bytes.
        if (std::string_view(c.name) == "Problem") {
            EXPECT_FALSE(cell.type.has_value());
            EXPECT_EQ(reader.cell(places[i]).problemKind, ErrorKind::Overflow);
            continue;
        }
        ASSERT_TRUE(cell.type.has_value()) << c.name;
        EXPECT_EQ(*cell.type, c.type) << c.name;
        EXPECT_EQ(std::string(cell.bytes), c.payload) << c.name;
    }
    EXPECT_FALSE(reader.row(places));
}

// A row cut anywhere, or a cell whose tag is no tag, is a garbled stream: the reader says so, naming
// the file, and never reads past the bytes it holds.
TEST(TableStreamReader, ARowCutAnywhereIsGarbled) {
    const std::string whole = streamOfEveryCell();
    // Works back from the end: size - 1 is the index of the end mark, taking off the cells' 66
    // bytes gives the first cell, and one more step back gives the row mark.
    std::size_t rowAt = whole.size() - 1; // the row's mark, before its cells and the end mark
    for (const CellCase& c : cellCases())
        rowAt -= c.cell.size();
    --rowAt;
    ASSERT_EQ(whole[rowAt], 'R');
    std::vector<CellPlace> places;
    // The first cut leaves the row mark alone and the last drops only the final byte of the last
    // cell, which makes 66 cuts. Cutting just before the end mark is left out, because the row
    // would then be whole.
    for (std::size_t cut = rowAt + 1; cut < whole.size() - 1; ++cut) {
        TableStreamReader reader = readerAfterHeader(whole.substr(0, cut), places);
        try {
            // The result is ignored on purpose: returning at all, even with false, counts as a
            // failure.
            reader.row(places);
            ADD_FAILURE() << "a row cut after " << cut - rowAt << " bytes was read";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::BadFileFormat);
            EXPECT_NE(std::string(error.what()).find("/data/housedata.mdb is damaged"), std::string::npos)
                << error.what();
        }
    }
}

struct BadTagCase : platform::testing::NamedCase {
    int tag;
};

using BadTag = testing::TestWithParam<BadTagCase>;

TEST_P(BadTag, IsGarbled) {
    StreamBytes s;
    s.byte('H')
        .text("Houses")
        .number(uint32_t(1))
        .text("X")
        .byte(int(ColumnType::Integer))
        .number(uint32_t(1));
    // The two bytes after the tag would be a valid Integer payload, so the tag is the only thing
    // wrong with this row.
    s.byte('R').byte(GetParam().tag).number(int16_t(5)).byte('Z');
    std::vector<CellPlace> places;
    TableStreamReader reader = readerAfterHeader(s.bytes, places);
    EXPECT_THROW(reader.row(places), RuntimeError);
}

INSTANTIATE_TEST_SUITE_P(Table, BadTag,
                         testing::Values(BadTagCase{{"OneAfterDecimal"}, int(VariantType::Decimal) + 1},
                                         BadTagCase{{"Letter"}, 'A'},
                                         BadTagCase{{"BelowTheProblemTag"}, 0xfe}),
                         platform::testing::caseName);

} // namespace
