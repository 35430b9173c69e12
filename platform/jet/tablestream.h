#pragma once

#include "platform/jet/mdbtable.h"
#include "platform/jet/recordset.h"
#include "platform/runtime/runtimeerror.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::jet {

// The bytes in which the reading child hands a table back: a header (table name, columns, the rows
// expected), one record
// per row, then either an error or the end mark. Integers are little-endian.
class TableStreamWriter {
public:
    // expectedRows: the rows the table's definition holds, no more than the reader will read.
    void header(const MdbTable& table, std::size_t expectedRows);
    void row(const MdbTable& table);
    void error(const RuntimeError& error);
    void end();

    // The bytes gathered so far, handed over and cleared.
    std::string take();
    std::size_t size() const { return mUsed; }

private:
    void cell(const JetCell& cell);
    void plainCell(const PlainCell& cell);
    // count more bytes at the end, to be written there.
    char* room(std::size_t count) {
        if (mBytes.size() - mUsed < count)
            grow(count);
        char* at = mBytes.data() + mUsed;
        mUsed += count;
        return at;
    }
    void grow(std::size_t count);
    template <typename T> void put(T value);
    void putText(std::string_view text);

    // The first mUsed bytes are the stream; the rest is room for the next ones.
    std::string mBytes;
    std::size_t mUsed = 0;
};

// Where one cell of the current row lies in the stream: its tag (a VariantType, or the mark of a cell
// with no value here) and its value's bytes.
struct CellPlace {
    uint8_t tag = 0;
    std::size_t at = 0;   // where the value's bytes begin (a text's after its length)
    std::size_t size = 0; // how many there are
};

// Reads the stream back; a stream cut short or not of this form throws RuntimeError(BadFileFormat)
// naming the file, as a damaged file does.
class TableStreamReader {
public:
    TableStreamReader(std::string bytes, std::string path);

    // The header; an error the child met while opening the file is thrown here.
    void header(std::string& tableName, std::vector<std::pair<std::string, ColumnType>>& columns,
                std::size_t& expectedRows);
    // Finds the next row's cells (one place per column) and checks that each is whole; false at the
    // end mark and after it, an error the child met reading that row thrown here. A place is valid
    // until the next call.
    bool row(std::vector<CellPlace>& cells);
    // The cell at a place row found, as a value or as its bytes.
    JetCell cell(const CellPlace& place) const;
    CellBytes bytesOf(const CellPlace& place) const {
        if (place.tag == problemTag)
            return {};
        return {static_cast<VariantType>(place.tag), std::string_view(mBytes.data() + place.at, place.size)};
    }

    // A cell tag is a VariantType, or this for a cell that holds no value here.
    static constexpr uint8_t problemTag = 0xff;

private:
    void placeCell(CellPlace& place);
    void expect(bool condition) const {
        if (!condition)
            failGarbled();
    }
    [[noreturn]] void failGarbled() const;
    template <typename T> T get();
    std::string getText();
    ErrorKind getKind();
    [[noreturn]] void rethrow();

    std::string mBytes;
    std::string mPath;
    std::size_t mAt = 0;
    bool mEnded = false;
};

} // namespace platform::jet
