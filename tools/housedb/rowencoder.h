#pragma once

#include "tools/housedb/bytes.h"
#include "tools/housedb/tablelayout.h"

namespace housedb {

// A memo value too long to stay in its row. The row holds a 4-byte pointer to it at pointerAt,
// written once the value's LVAL pages have their numbers.
struct LongValue {
    Bytes data;
    std::size_t row = 0;
    std::size_t pointerAt = 0;
};

// Turns the cells of one table into Jet 4 row images:
// column count, fixed columns, variable columns, end offset, variable offsets in reverse, their
// count, null mask. Yes/No values are the null-mask bits themselves.
class RowEncoder {
public:
    RowEncoder(std::string tableName, const TableLayout& layout);

    // The cells of the row at index (0-based); a Null AutoNumber becomes index + 1. Throws
    // WriteError naming table, row (1-based), column and value.
    Bytes encode(const std::vector<Cell>& cells, std::size_t index);

    // The largest AutoNumber value written so far, 0 if none.
    std::int64_t maxAutoNumber() const { return mMaxAutoNumber; }

    // The memo values of the rows encoded so far that live outside their rows.
    std::vector<LongValue>& longValues() { return mLongValues; }

private:
    struct Encoded {
        bool present = false;
        Bytes bytes;
    };

    Encoded encodeCell(const JetColumn& column, const Cell& cell, std::size_t index);
    Bytes memoField(Bytes text, std::size_t index, std::size_t at);
    [[noreturn]] void fail(std::size_t index, const JetColumn& column, const Cell& cell,
                           const std::string& reason) const;

    std::string mTableName;
    const TableLayout& mLayout;
    std::int64_t mMaxAutoNumber = 0;
    std::vector<LongValue> mLongValues;
};

// How a cell reads in an error message.
std::string describe(const Cell& cell);

} // namespace housedb
