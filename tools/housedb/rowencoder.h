#pragma once

#include "bytes.h"
#include "tablelayout.h"

namespace housedb {

// Turns the cells of one table into Jet 4 row images:
// column count, fixed columns, variable columns, end offset, variable offsets in reverse, their
// count, null mask. Yes/No values are the null-mask bits themselves.
class RowEncoder {
public:
    RowEncoder(const TableData& table, const TableLayout& layout);

    // The row at index (0-based); a Null AutoNumber becomes index + 1. Throws WriteError naming
    // table, row (1-based), column and value.
    Bytes encode(std::size_t index);

    // The largest AutoNumber value written so far, 0 if none.
    std::int64_t maxAutoNumber() const { return mMaxAutoNumber; }

private:
    struct Encoded {
        bool present = false;
        Bytes bytes;
    };

    Encoded encodeCell(const JetColumn& column, const Cell& cell, std::size_t index);
    [[noreturn]] void fail(std::size_t index, const JetColumn& column, const Cell& cell,
                           const std::string& reason) const;

    const TableData& mTable;
    const TableLayout& mLayout;
    std::int64_t mMaxAutoNumber = 0;
};

// How a cell reads in an error message.
std::string describe(const Cell& cell);

} // namespace housedb
