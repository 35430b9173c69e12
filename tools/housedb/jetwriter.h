#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace housedb {

// Column types of a Jet 4.0 table. AutoNumber is a Long; a Null cell in it is written as the row's
// position, counting from 1.
enum class ColumnType {
    Boolean,
    Byte,
    Integer,
    Long,
    AutoNumber,
    Currency,
    Single,
    Double,
    DateTime,
    Text,
    Memo,
    Decimal
};

std::string_view toString(ColumnType type);

struct Column {
    std::string name;
    ColumnType type;
    int textLength = 255; // Text only: the most characters a cell may hold (1..255).
    int precision = 18;   // Decimal only: 1..28 digits.
    int scale = 0;        // Decimal only: digits after the point, 0..precision.
};

// A currency value: the amount times 10 000, exactly.
struct CurrencyTicks {
    std::int64_t ticks = 0;
    auto operator<=>(const CurrencyTicks&) const = default;
};

// One cell. Which alternative each column type takes:
//   Null (monostate)  any column; a Null Boolean is written as No, since Jet keeps a Yes/No in the
//                     null mask and has no third state
//   bool              Boolean
//   int64_t           Byte, Integer, Long, AutoNumber, Decimal (range-checked), also Single and Double
//   double            Single, Double, DateTime (days since 1899-12-30, fraction = time of day)
//   string (UTF-8)    Text, Memo, Decimal (exact decimal text such as "-12.345")
//   CurrencyTicks     Currency
// An empty string is a zero-length text, distinct from Null.
using Cell = std::variant<std::monostate, bool, std::int64_t, double, std::string, CurrencyTicks>;

struct TableData {
    std::string name;
    std::vector<Column> columns;
    std::vector<std::vector<Cell>> rows; // each row holds one cell per column, in column order

    // Index of the column of that name; throws WriteError when there is none.
    std::size_t indexOf(std::string_view columnName) const;
    Column& column(std::string_view columnName) { return columns[indexOf(columnName)]; }
};

// Any reason a database cannot be written; the message names table, row and column where there is one.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes a Jet 4.0 database holding the given tables (no indexes, no relationships, no queries),
// at most 20 of them. Text holds characters of the Basic Multilingual Plane; a row must fit one
// 4 KB page, long memos excepted. The file is replaced if it exists; a table or cell that does not
// fit throws WriteError before the file is touched.
void writeDatabase(const std::filesystem::path& out, const std::vector<TableData>& tables);

// The bytes writeDatabase writes, for a caller that writes the file itself.
std::vector<std::uint8_t> databaseImage(const std::vector<TableData>& tables);

// A table built row by row, each row turned into its stored form as it is added, so that a large
// table is held in that compact form and never as cells.
class RowByRowTable {
public:
    // The name and the columns of layout; its rows are ignored.
    explicit RowByRowTable(const TableData& layout);
    ~RowByRowTable();
    RowByRowTable(RowByRowTable&&) noexcept;
    RowByRowTable& operator=(RowByRowTable&&) noexcept;

    // Throws WriteError as writeDatabase does for a cell that does not fit its column.
    void add(const std::vector<Cell>& row);
    std::size_t rowCount() const;

private:
    struct Rows;
    std::unique_ptr<Rows> d;
    friend std::vector<std::uint8_t> databaseImage(RowByRowTable table);
};

// The bytes of a database holding that one table.
std::vector<std::uint8_t> databaseImage(RowByRowTable table);

// The table Houses with the columns of brellix::houseColumns and no rows: the counter Number as
// AutoNumber, whole numbers as Integer, amounts as Currency, flags as Boolean, codes as Text(1).
// Tests change single column types through column("Bedrooms").type.
TableData housesTable();

// A complete, valid row of housesTable() for house number n (Number = n, every other column
// filled with a plausible value that varies with n).
std::vector<Cell> sampleHouseRow(std::int64_t n);
// housesTable() holding sampleHouseRow(1) to sampleHouseRow(count).
TableData sampleHousesTable(int count);

} // namespace housedb
