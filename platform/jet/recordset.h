#pragma once

#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/variant.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::jet {

// The Jet type of a column, as the table definition declares it.
enum class ColumnType {
    YesNo,
    Byte,
    Integer,
    Long,
    Currency,
    Single,
    Double,
    DateTime,
    Binary,
    Text,
    OleObject,
    Memo,
    ReplicationId,
    Decimal,
    Unknown
};

std::string_view columnTypeName(ColumnType type) noexcept;

class Recordset;

// A cell of the current row as it was read, before a Variant is made of it: its type and the bytes of
// its value (a number's little-endian bytes, a text's characters). No type when the column holds no
// value here; value() says why.
struct CellBytes {
    std::optional<VariantType> type;
    std::string_view bytes;
};

// One column of a record set; value() is the cell of the current row, valid until the record set moves.
class Field {
public:
    const std::string& name() const { return mName; }
    ColumnType type() const { return mType; }
    // Throws RuntimeError when the record set has no current row or the column's type has no value here.
    const Variant& value() const;
    // The same cell without a Variant, valid as long as value(): for a reader that takes the common
    // types as they are and leaves the rest to value(). Throws as value() does without a current row.
    CellBytes bytes() const;

private:
    friend class Recordset;
    Field(const Recordset& owner, std::size_t index, std::string name, ColumnType type);

    const Recordset* mOwner;
    // The column's place in the row, where the source holds the current row's cell.
    std::size_t mIndex;
    std::string mName;
    ColumnType mType;
};

// The rows of "select * from <Table>", read forward only, in the order the file holds them.
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // True exactly when no current row is left.
    bool eof() const { return mEof; }
    // By column name, without regard to case; an unknown name throws RuntimeError(SubscriptOutOfRange)
    // naming the column and the table.
    Field& fields(std::string_view name);
    Field& fields(std::size_t index);
    std::size_t fieldCount() const { return mFields.size(); }
    // The rows the table's definition says it holds, no more than the data control's MaxRecords: all
    // the rows there are in a sound file (one whose rows are not as many fails at its end), so that a
    // reader can make room for them before the first.
    std::size_t expectedRowCount() const;
    // Throws RuntimeError(InvalidProcedureCall) when already at the end.
    void moveNext();

    const std::string& tableName() const { return mTableName; }
    const std::string& filePath() const { return mFilePath; }

    // The reader behind the record set; defined where mdbtools is included.
    struct Source;

private:
    friend class DataControl;
    friend class Field;

    Recordset(std::unique_ptr<Source> source, std::string filePath);
    void readCurrentRow();
    [[noreturn]] void throwNoCurrentRow(const std::string& column) const;

    std::unique_ptr<Source> mSource;
    std::string mFilePath;
    std::string mTableName;
    std::vector<Field> mFields;
    bool mEof = true;
};

} // namespace platform::jet
