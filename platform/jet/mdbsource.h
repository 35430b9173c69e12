#pragma once

#include "platform/jet/mdbapi.h"
#include "platform/jet/recordset.h"
#include "platform/runtime/runtimeerror.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::jet {

// The mdbtools side of a record set: the query run through libmdbsql, and the current row cracked
// from its page, so that each cell's null flag comes from the row itself.
struct Recordset::Source {
    Source() = default;
    ~Source();
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // Opens the file and runs "select * from [table]". Throws RuntimeError.
    static std::unique_ptr<Source> open(const std::string& path, const std::string& table);

    MdbTableDef* table() const { return mSql->cur_table; }
    MdbColumn* column(size_t index) const;
    // The table's name as the catalog spells it.
    std::string tableName() const;
    ColumnType columnType(size_t index) const;

    // Moves to the next row; false at the end.
    bool fetch(const std::string& path);
    // The cell of the current row, or why it has no value here (OLE object, binary data, a decimal
    // too large for 64 bits).
    struct Cell {
        Cell(Variant cellValue)
            : value(std::move(cellValue)) {}
        Cell(ErrorKind kind, const char* why)
            : problemKind(kind)
            , problem(why) {}

        Variant value;
        std::optional<ErrorKind> problemKind;
        const char* problem = "";
    };
    Cell cell(size_t index) const;

private:
    std::string text(const MdbField& field, int mdbType) const;

    MdbSQL* mSql = nullptr;
    std::vector<MdbField> mCells;
};

} // namespace platform::jet
