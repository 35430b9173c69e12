#pragma once

#include "platform/jet/mdbapi.h"
#include "platform/jet/recordset.h"
#include "platform/jet/stderrcapture.h"
#include "platform/runtime/runtimeerror.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::jet {

// One cell of the current row, or why it has no value here.
struct JetCell {
    JetCell(Variant cellValue)
        : value(std::move(cellValue)) {}
    JetCell(ErrorKind kind, const char* why)
        : problemKind(kind)
        , problem(why) {}

    Variant value;
    std::optional<ErrorKind> problemKind;
    const char* problem = ""; // one of cellProblems
};

// Every reason a cell can have for holding no value; a cell names its reason by position here when
// it crosses a process boundary.
extern const std::array<const char*, 3> cellProblems;

// What plainCell makes of a column: the type of its cells, and the bytes a fixed-size value takes.
struct PlainColumn {
    VariantType type;
    uint8_t size;
};

// A cell whose value is its bytes on the page as they are (little-endian numbers, ASCII text), so that
// it can be handed on without a Variant; size is 0 for Null, and a Boolean's one byte is 0 or 1.
struct PlainCell {
    VariantType type;
    const unsigned char* bytes;
    std::size_t size;
};

// A table read through mdbtools: the query run through libmdbsql, and the current row cracked from
// its page, so that each cell's null flag comes from the row itself. mdbtools may crash on a damaged
// file, so this runs only in the reading child process.
class MdbTable {
public:
    ~MdbTable();
    MdbTable(const MdbTable&) = delete;
    MdbTable& operator=(const MdbTable&) = delete;

    // Opens the file and runs "select * from [table]". Throws RuntimeError.
    static std::unique_ptr<MdbTable> open(const std::string& path, const std::string& table);

    // The table's name as the catalog spells it.
    std::string tableName() const;
    std::size_t columnCount() const;
    std::string columnName(std::size_t index) const;
    ColumnType columnType(std::size_t index) const;
    // The rows the table's definition says it holds; fetch holds the rows read to it at the end.
    std::size_t definedRowCount() const;

    // Moves to the next row; false at the end. Throws RuntimeError(BadFileFormat) for a row that
    // cannot be read, and at the end when the rows read are not as many as the table's definition says
    // it holds or mdbtools warned while fetching them: a damaged page is skipped with a warning, and
    // its rows would go missing without a word.
    bool fetch(const std::string& path);
    JetCell cell(std::size_t index) const;
    // The cell as its bytes, or nullopt where only cell() can say what it holds (other types, text that
    // needs converting, a damaged cell). Inline: the stream takes every cell of every row through it.
    std::optional<PlainCell> plainCell(std::size_t index) const {
        static constexpr unsigned char yesNo[2] = {0, 1};
        const MdbField& field = mCells[index];
        const PlainColumn column = mPlainColumns[index];
        if (column.type == VariantType::Boolean)
            return PlainCell{VariantType::Boolean, &yesNo[field.is_null ? 0 : 1], 1};
        if (field.is_null)
            return PlainCell{VariantType::Null, nullptr, 0};
        if (column.type == VariantType::Empty || !fitsPage(field, column.size))
            return std::nullopt;
        if (column.type == VariantType::String)
            return plainText(field);
        return PlainCell{column.type, static_cast<const unsigned char*>(field.value), column.size};
    }

private:
    MdbTable() = default;
    MdbTableDef* table() const { return mSql->cur_table; }
    MdbColumn* column(std::size_t index) const;
    bool scanNextRow();
    bool crackRow(unsigned row);
    std::string text(const MdbField& field, int mdbType) const;
    bool fitsPage(const MdbField& field, int needed) const {
        // A damaged row can place a cell past the end of the page buffer, or make it shorter than its
        // type.
        return field.start >= 0 && field.siz >= needed &&
               field.start + static_cast<ssize_t>(field.siz) <= mPageSize;
    }
    std::optional<PlainCell> plainText(const MdbField& field) const;
    void checkEveryRowWasRead(const std::string& path) const;

    MdbSQL* mSql = nullptr;
    std::vector<MdbField> mCells;
    // Each column's type as plainCell hands it on (Empty: only through cell()), looked up once.
    std::vector<PlainColumn> mPlainColumns;
    ssize_t mPageSize = 0;
    // True where the query is a plain scan of the table's pages, which fetch walks itself.
    bool mScansPages = false;
    std::optional<StderrMark> mFetchWarnings;
    unsigned mRowsRead = 0;
};

} // namespace platform::jet
