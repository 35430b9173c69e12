#pragma once

#include "platform/jet/mdbtable.h"
#include "platform/jet/recordset.h"
#include "platform/jet/tablestream.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::jet {

// The rows of a table as a child process read them through mdbtools: a crash or hang of the library
// on a damaged file ends only the child, and opening the file reports it as damaged.
struct Recordset::Source {
    using Cell = JetCell;

    // Checks the file, then reads "select * from [table]" in a child process, no more than maxRecords
    // rows (0: every row). Throws RuntimeError.
    static std::unique_ptr<Source> open(const std::string& path, const std::string& table,
                                        std::size_t maxRecords);

    const std::string& tableName() const { return mTableName; }
    std::size_t columnCount() const { return mColumns.size(); }
    const std::string& columnName(std::size_t index) const { return mColumns[index].first; }
    ColumnType columnType(std::size_t index) const { return mColumns[index].second; }
    std::size_t expectedRowCount() const { return mExpectedRows; }

    // Moves to the next row; false at the end. A row the child could not read throws its error here.
    bool fetch(const std::string& path);
    // The current row's cell, which the next fetch overwrites; made the first time it is asked for.
    const Cell& cell(std::size_t index) const;
    CellBytes bytesOf(std::size_t index) const { return mStream.bytesOf(mPlaces[index]); }

private:
    explicit Source(TableStreamReader stream)
        : mStream(std::move(stream)) {}

    TableStreamReader mStream;
    std::string mTableName;
    std::vector<std::pair<std::string, ColumnType>> mColumns;
    std::vector<CellPlace> mPlaces;
    // The cells made of the current row so far: those whose mMadeAt is mRowNumber.
    mutable std::vector<Cell> mCells;
    mutable std::vector<std::size_t> mMadeAt;
    std::size_t mRowNumber = 0;
    std::size_t mExpectedRows = 0;
};

} // namespace platform::jet
