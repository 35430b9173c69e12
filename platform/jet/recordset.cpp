/*
 * Presents a table as rows read forward one at a time. The constructor takes the table name and
 * columns from the Source, makes one Field for each column and fetches the first row, so a caller
 * tests eof(), reads fields and calls moveNext() until eof() turns true. A Field keeps no value of
 * its own: it holds its column index and a pointer to the Recordset, and asks the source for the
 * current row's cell on each call.
 */
#include "platform/jet/recordset.h"

#include "platform/jet/mdbsource.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/text.h"

#include <algorithm>
#include <cctype>

namespace platform::jet {

// The switch has no default, so a compiler can warn when an enumerator is added without a name.
// Unknown, and a number outside the enumeration, end at the last return.
std::string_view columnTypeName(ColumnType type) noexcept {
    switch (type) {
    case ColumnType::YesNo:
        return "Yes/No";
    case ColumnType::Byte:
        return "Byte";
    case ColumnType::Integer:
        return "Integer";
    case ColumnType::Long:
        return "Long Integer";
    case ColumnType::Currency:
        return "Currency";
    case ColumnType::Single:
        return "Single";
    case ColumnType::Double:
        return "Double";
    case ColumnType::DateTime:
        return "Date/Time";
    case ColumnType::Binary:
        return "Binary";
    case ColumnType::Text:
        return "Text";
    case ColumnType::OleObject:
        return "OLE Object";
    case ColumnType::Memo:
        return "Memo";
    case ColumnType::ReplicationId:
        return "Replication ID";
    case ColumnType::Decimal:
        return "Decimal";
    case ColumnType::Unknown:
        break;
    }
    return "unknown type";
}

Field::Field(const Recordset& owner, std::size_t index, std::string name, ColumnType type)
    : mOwner(&owner)
    , mIndex(index)
    , mName(std::move(name))
    , mType(type) {}

const Variant& Field::value() const {
    if (mOwner->eof())
        mOwner->throwNoCurrentRow(mName);
    const Recordset::Source::Cell& cell = mOwner->mSource->cell(mIndex);
    if (cell.problemKind)
        throw RuntimeError(*cell.problemKind, "the column '" + mName + "' of table '" + mOwner->tableName() +
                                                  "' in " + mOwner->filePath() + " " + cell.problem);
    return cell.value;
}

CellBytes Field::bytes() const {
    if (mOwner->eof())
        mOwner->throwNoCurrentRow(mName);
    return mOwner->mSource->bytesOf(mIndex);
}

// The table name is read through mSource, as the parameter is already moved from. Members are
// initialised in the order the class declares them, so mSource must stay declared before
// mTableName.
Recordset::Recordset(std::unique_ptr<Source> source, std::string filePath)
    : mSource(std::move(source))
    , mFilePath(std::move(filePath))
    , mTableName(mSource->tableName()) {
    const size_t count = mSource->columnCount();
    mFields.reserve(count);
    // The fields point back at this object, which therefore must stay at its address; the deleted
    // copy operations see to that.
    for (size_t i = 0; i < count; ++i)
        mFields.push_back(Field(*this, i, mSource->columnName(i), mSource->columnType(i)));
    // An empty table thus has eof() true from the start.
    readCurrentRow();
}

// Defined here because unique_ptr needs the complete Source to delete it, and the header only
// declares that type.
Recordset::~Recordset() = default;

Field& Recordset::fields(std::string_view name) {
    // The first match wins where two names differ only in case.
    for (Field& field : mFields)
        if (equalsIgnoringCase(field.name(), name))
            return field;
    throw RuntimeError(ErrorKind::SubscriptOutOfRange, "the table '" + mTableName + "' in " + mFilePath +
                                                           " has no column '" + std::string(name) + "'");
}

std::size_t Recordset::expectedRowCount() const {
    return mSource->expectedRowCount();
}

Field& Recordset::fields(std::size_t index) {
    // Indexes start at 0: with three columns, 2 is the last and 3 throws.
    if (index >= mFields.size())
        throw RuntimeError(ErrorKind::SubscriptOutOfRange, "the table '" + mTableName + "' in " + mFilePath +
                                                               " has " + std::to_string(mFields.size()) +
                                                               " columns; there is no column " +
                                                               std::to_string(index));
    return mFields[index];
}

void Recordset::moveNext() {
    if (mEof)
        throw RuntimeError(ErrorKind::InvalidProcedureCall, "the record set of table '" + mTableName +
                                                                "' in " + mFilePath +
                                                                " is at its end; there is no next row");
    readCurrentRow();
}

void Recordset::readCurrentRow() {
    mEof = !mSource->fetch(mFilePath);
    if (mEof)
        return;
}

void Recordset::throwNoCurrentRow(const std::string& column) const {
    throw RuntimeError(ErrorKind::InvalidProcedureCall,
                       "the column '" + column + "' has no value: the record set of table '" + mTableName +
                           "' in " + mFilePath + " is at its end");
}

} // namespace platform::jet
