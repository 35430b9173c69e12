/*
 * Turns a table's column descriptions into the places their values take in a row. Columns are
 * handled in order: each has its name and sizes checked, is mapped to a Jet type, and then gets
 * either the next fixed offset or the next variable slot. The layout's fixedSize and varCount
 * serve as the next free position while the loop runs and as the row's totals once it ends. A bad
 * column throws WriteError, so the caller gets a complete layout or none.
 */
#include "tools/housedb/tablelayout.h"

#include "tools/housedb/jettext.h"

#include <set>
#include <stdexcept>

namespace housedb {
namespace {

struct TypeInfo {
    JetType jetType;
    std::uint16_t length; // 0: variable length
};

TypeInfo infoOf(const Column& column) {
    switch (column.type) {
    case ColumnType::Boolean:
        return {JetType::Boolean, 1};
    case ColumnType::Byte:
        return {JetType::Byte, 1};
    case ColumnType::Integer:
        return {JetType::Integer, 2};
    case ColumnType::Long:
    case ColumnType::AutoNumber:
        return {JetType::Long, 4};
    case ColumnType::Currency:
        return {JetType::Money, 8};
    case ColumnType::Single:
        return {JetType::Single, 4};
    case ColumnType::Double:
        return {JetType::Double, 8};
    case ColumnType::DateTime:
        return {JetType::DateTime, 8};
    case ColumnType::Decimal:
        return {JetType::Numeric, 17};
    case ColumnType::Text:
        return {JetType::Text, 0};
    case ColumnType::Memo:
        return {JetType::Memo, 0};
    }
    // Reached when the enum holds a value that no case names, for example one cast from a number.
    throw WriteError("unknown column type");
}

void checkName(const TableData& table, const Column& column, std::set<std::string>& seen) {
    const std::string where = "table " + table.name + ": column \"" + column.name + "\"";
    if (column.name.empty())
        throw WriteError("table " + table.name + ": a column has no name");
    std::size_t chars = 0;
    // The length is counted in characters, not bytes, and text that cannot be counted raises
    // invalid_argument. It is rethrown as WriteError so that the message names the table and
    // column.
    try {
        chars = ucs2Length(column.name);
    } catch (const std::invalid_argument& e) {
        throw WriteError(where + ": " + e.what());
    }
    if (chars > 64)
        throw WriteError(where + ": a name holds at most 64 characters");
    if (!seen.insert(column.name).second)
        throw WriteError(where + " appears twice");
}

void checkSizes(const TableData& table, const Column& column) {
    const std::string where = "table " + table.name + ": column " + column.name;
    if (column.type == ColumnType::Text && (column.textLength < 1 || column.textLength > 255))
        throw WriteError(where + ": text length " + std::to_string(column.textLength) + " is outside 1..255");
    if (column.type == ColumnType::Decimal && (column.precision < 1 || column.precision > 28 ||
                                               column.scale < 0 || column.scale > column.precision))
        throw WriteError(where + ": decimal precision " + std::to_string(column.precision) + " and scale " +
                         std::to_string(column.scale) + " are outside 1..28 and 0..precision");
}

} // namespace

TableLayout layoutOf(const TableData& table) {
    if (table.columns.empty())
        throw WriteError("table " + table.name + " has no columns");
    if (table.columns.size() > 255)
        throw WriteError("table " + table.name + " has more than 255 columns");
    TableLayout layout;
    std::set<std::string> seen;
    for (const Column& column : table.columns) {
        checkName(table, column, seen);
        checkSizes(table, column);
        const TypeInfo info = infoOf(column);
        JetColumn jet{column.name, column.type, info.jetType};
        jet.number = static_cast<std::uint16_t>(layout.columns.size());
        // A length of 0 marks a variable column. Boolean has length 1 and so counts as fixed,
        // although it adds nothing to fixedSize below.
        jet.fixed = info.length != 0;
        jet.precision = column.precision;
        jet.scale = column.scale;
        if (column.type == ColumnType::Text) {
            jet.maxChars = column.textLength;
            // Two bytes a character: Text(255) gives 510. checkSizes has already bounded
            // textLength, so the cast cannot lose bits.
            jet.length = static_cast<std::uint16_t>(2 * column.textLength);
        } else {
            jet.length = info.length;
        }
        if (jet.fixed) {
            // The offset is taken before the size grows: Long, Boolean, Integer get offsets 0, 4
            // and 4, and fixedSize ends at 6.
            jet.fixedOffset = layout.fixedSize;
            // A Yes/No value lives in the null mask and takes no room among the fixed columns.
            if (column.type != ColumnType::Boolean)
                layout.fixedSize = static_cast<std::uint16_t>(layout.fixedSize + info.length);
        } else {
            // Counts variable columns alone, unlike number: Text, Long, Memo have numbers 0, 1, 2,
            // but the two variable ones get slots 0 and 1.
            jet.varIndex = layout.varCount++;
        }
        layout.columns.push_back(std::move(jet));
    }
    return layout;
}

} // namespace housedb
