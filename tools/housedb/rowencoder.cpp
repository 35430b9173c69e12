/*
 * Turns the cells of one table row into the bytes of a Jet row. RowEncoder::encode takes each cell
 * through encodeCell, where valueBytes checks it against the column's type and range, then places
 * the bytes in the fixed or the variable part and closes with the offsets and the null mask. The
 * helpers throw std::invalid_argument with just the reason, to which fail adds table, row, column
 * and value. Across rows the encoder gathers the long memos that did not fit inline and the
 * largest AutoNumber.
 */
#include "tools/housedb/rowencoder.h"

#include "tools/housedb/decimalvalue.h"
#include "tools/housedb/jetpages.h"
#include "tools/housedb/jettext.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace housedb {
namespace {

constexpr std::size_t MemoHeaderSize = 12;
// The flags share a 32-bit word with the length, which is why a length may use just the low 30
// bits (MaxLongValue). With neither flag set the value is chained over several pages.
constexpr std::uint32_t MemoInline = 0x80000000u;
constexpr std::uint32_t MemoSinglePage = 0x40000000u;
constexpr std::size_t MaxInlineMemo = 1024;     // bytes; a longer memo moves to LVAL pages
constexpr std::size_t MaxCompressedMemo = 1024; // characters
constexpr std::size_t MaxLongValue = 0x3FFFFFFF;

template <typename T> const T* as(const Cell& cell) {
    return std::get_if<T>(&cell);
}

std::string kindOf(const Cell& cell) {
    // Indexed by the active alternative, so the names must keep the order of Cell's alternatives.
    static const char* const names[] = {"Null", "a Boolean", "an integer", "a number", "text", "a currency"};
    return names[cell.index()];
}

[[noreturn]] void mismatch(const Cell& cell, const std::string& wanted, ColumnType type) {
    throw std::invalid_argument("is " + kindOf(cell) + ", not " + wanted + " for " +
                                std::string(toString(type)));
}

// The range test comes before the cast, so cutting the value to width bytes loses nothing.
// Negative numbers keep their two's complement form: -2 in two bytes is FE FF.
Bytes integerBytes(const Cell& cell, ColumnType type, std::int64_t lo, std::int64_t hi, int width) {
    const std::int64_t* v = as<std::int64_t>(cell);
    if (!v)
        mismatch(cell, "an integer", type);
    if (*v < lo || *v > hi)
        throw std::invalid_argument("does not fit " + std::string(toString(type)) + " (" +
                                    std::to_string(lo) + ".." + std::to_string(hi) + ")");
    Bytes out;
    appendLe(out, static_cast<std::uint64_t>(*v), width);
    return out;
}

double numberOf(const Cell& cell, ColumnType type) {
    if (const double* d = as<double>(cell))
        return *d;
    if (const std::int64_t* i = as<std::int64_t>(cell))
        return static_cast<double>(*i);
    mismatch(cell, "a number", type);
}

const std::string& textOf(const Cell& cell, ColumnType type) {
    const std::string* s = as<std::string>(cell);
    if (!s)
        mismatch(cell, "text", type);
    return *s;
}

Bytes floatingBytes(const Cell& cell, ColumnType type) {
    // numberOf would let an integer through, but a date must come as a double.
    if (type == ColumnType::DateTime && !as<double>(cell))
        mismatch(cell, "a date (days since 1899-12-30)", type);
    const double d = numberOf(cell, type);
    // Converting a double beyond the range of float is undefined, so it is refused before the
    // cast; infinities and NaN are refused for all three types.
    if (!std::isfinite(d) || (type == ColumnType::Single && std::fabs(d) > FLT_MAX))
        throw std::invalid_argument("does not fit " + std::string(toString(type)));
    Bytes out;
    if (type == ColumnType::Single)
        appendRaw(out, static_cast<float>(d));
    else
        appendRaw(out, d);
    return out;
}

Bytes textBytes(const Cell& cell, const JetColumn& column) {
    const std::string& s = textOf(cell, column.type);
    const std::size_t length = ucs2Length(s);
    if (column.type == ColumnType::Text && length > static_cast<std::size_t>(column.maxChars))
        throw std::invalid_argument("is longer than Text(" + std::to_string(column.maxChars) + ")");
    // Access compresses no memo longer than this, so neither does the writer.
    return encodeJetText(s, column.type == ColumnType::Text || length <= MaxCompressedMemo);
}

Bytes decimalBytes(const Cell& cell, const JetColumn& column) {
    if (const std::int64_t* i = as<std::int64_t>(cell))
        return encodeDecimal(std::to_string(*i), column.precision, column.scale);
    return encodeDecimal(textOf(cell, column.type), column.precision, column.scale);
}

// The bytes of a non-Null cell, or std::invalid_argument with the reason it does not fit.
Bytes valueBytes(const JetColumn& column, const Cell& cell) {
    constexpr auto int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr auto int32Max = std::numeric_limits<std::int32_t>::max();
    if (column.jetType == JetType::Ole)
        throw std::invalid_argument("cannot be stored: only Null is written to an OLE column");
    switch (column.type) {
    case ColumnType::Boolean:
        if (!as<bool>(cell))
            mismatch(cell, "a Boolean", column.type);
        // No bytes: encodeCell carries the value in the presence bit.
        return {};
    case ColumnType::Byte:
        return integerBytes(cell, column.type, 0, 255, 1);
    case ColumnType::Integer:
        return integerBytes(cell, column.type, -32768, 32767, 2);
    case ColumnType::Long:
        return integerBytes(cell, column.type, int32Min, int32Max, 4);
    case ColumnType::AutoNumber:
        return integerBytes(cell, column.type, 1, int32Max, 4);
    case ColumnType::Currency:
        if (!as<CurrencyTicks>(cell))
            mismatch(cell, "a currency", column.type);
        // The ticks are wrapped in an integer cell to reuse integerBytes; the limits are those of
        // the type itself, so no amount is refused.
        return integerBytes(std::get<CurrencyTicks>(cell).ticks, column.type, INT64_MIN, INT64_MAX, 8);
    case ColumnType::Single:
    case ColumnType::Double:
    case ColumnType::DateTime:
        return floatingBytes(cell, column.type);
    case ColumnType::Decimal:
        return decimalBytes(cell, column);
    case ColumnType::Text:
    case ColumnType::Memo:
        return textBytes(cell, column);
    }
    throw std::invalid_argument("has a column type the writer does not know");
}

} // namespace

std::string describe(const Cell& cell) {
    if (as<std::monostate>(cell))
        return "Null";
    if (const bool* b = as<bool>(cell))
        return *b ? "true" : "false";
    if (const std::int64_t* i = as<std::int64_t>(cell))
        return std::to_string(*i);
    if (const double* d = as<double>(cell)) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", *d);
        return buf;
    }
    if (const std::string* s = as<std::string>(cell))
        return "\"" + *s + "\"";
    const std::int64_t ticks = std::get<CurrencyTicks>(cell).ticks;
    // Negating in unsigned arithmetic also works for INT64_MIN, whose positive counterpart does
    // not fit std::int64_t.
    const std::uint64_t magnitude =
        ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    char buf[40];
    // A tick is a ten-thousandth: 12345 prints as 1.2345. The sign is printed apart because -5
    // ticks, -0.0005, have a whole part of zero that could not carry it.
    std::snprintf(buf, sizeof buf, "%s%llu.%04llu", ticks < 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 10000),
                  static_cast<unsigned long long>(magnitude % 10000));
    return buf;
}

RowEncoder::RowEncoder(std::string tableName, const TableLayout& layout)
    : mTableName(std::move(tableName))
    , mLayout(layout) {}

// Builds the header and, for a short memo, puts the text behind it: 100 bytes give the length word
// 0x80000064 and a field of 112 bytes. text is already encoded, so the limits count stored bytes,
// not characters.
Bytes RowEncoder::memoField(Bytes text, std::size_t index, std::size_t at) {
    Bytes field;
    if (text.size() <= MaxInlineMemo) {
        appendLe(field, MemoInline | static_cast<std::uint32_t>(text.size()), 4);
        field.resize(MemoHeaderSize, 0);
        field.insert(field.end(), text.begin(), text.end());
        return field;
    }
    if (text.size() > MaxLongValue)
        throw WriteError("table " + mTableName + ", row " + std::to_string(index + 1) + ": a memo of " +
                         std::to_string(text.size()) + " bytes is longer than Jet allows");
    const bool chained = text.size() > SingleLongValueSize;
    appendLe(field, (chained ? 0 : MemoSinglePage) | static_cast<std::uint32_t>(text.size()), 4);
    field.resize(MemoHeaderSize, 0);
    // The header is still zero after its length word. The text is queued with the row index and
    // the offset of that gap, so at must be the true start of the field within the row.
    mLongValues.push_back({std::move(text), index, at + 4});
    return field;
}

void RowEncoder::fail(std::size_t index, const JetColumn& column, const Cell& cell,
                      const std::string& reason) const {
    throw WriteError("table " + mTableName + ", row " + std::to_string(index + 1) + ", column " +
                     column.name + ": value " + describe(cell) + " " + reason);
}

RowEncoder::Encoded RowEncoder::encodeCell(const JetColumn& column, const Cell& cell, std::size_t index) {
    if (as<std::monostate>(cell)) {
        if (column.type != ColumnType::AutoNumber)
            return {};
        // A Null AutoNumber is numbered by its row, index 0 getting 1. Going through encodeCell
        // again applies the range check and counts it in mMaxAutoNumber.
        return encodeCell(column, Cell{static_cast<std::int64_t>(index + 1)}, index);
    }
    Encoded out;
    try {
        out.bytes = valueBytes(column, cell);
    } catch (const std::invalid_argument& e) {
        fail(index, column, cell, e.what());
    }
    // A Yes/No value is its own presence bit in the null mask.
    out.present = column.type != ColumnType::Boolean || std::get<bool>(cell);
    if (column.type == ColumnType::AutoNumber)
        mMaxAutoNumber = std::max(mMaxAutoNumber, std::get<std::int64_t>(cell));
    return out;
}

Bytes RowEncoder::encode(const std::vector<Cell>& cells, std::size_t index) {
    if (cells.size() != mLayout.columns.size())
        throw WriteError("table " + mTableName + ", row " + std::to_string(index + 1) + ": " +
                         std::to_string(cells.size()) + " cells for " +
                         std::to_string(mLayout.columns.size()) + " columns");
    const std::size_t columnCount = mLayout.columns.size();
    // The zeros are what a Null in a fixed column leaves in its place.
    Bytes row(2 + mLayout.fixedSize, 0);
    putU16(row, 0, static_cast<std::uint16_t>(columnCount));
    Bytes nullMask((columnCount + 7) / 8, 0);
    std::vector<std::uint16_t> varOffsets;
    for (std::size_t c = 0; c < columnCount; ++c) {
        const JetColumn& column = mLayout.columns[c];
        Encoded value = encodeCell(column, cells[c], index);
        // Column 10 is bit 2 of byte 1; a set bit means present or, for Yes/No, true.
        if (value.present)
            nullMask[c / 8] |= static_cast<std::uint8_t>(1u << (c % 8));
        if (column.fixed) {
            std::copy(value.bytes.begin(), value.bytes.end(), row.begin() + 2 + column.fixedOffset);
        } else {
            // Recorded for a Null too, so that each variable column has an entry; with no bytes
            // added, the next offset is the same and the length comes out as zero.
            varOffsets.push_back(static_cast<std::uint16_t>(row.size()));
            if (column.type == ColumnType::Memo && value.present)
                value.bytes = memoField(std::move(value.bytes), index, row.size());
            row.insert(row.end(), value.bytes.begin(), value.bytes.end());
        }
    }
    if (mLayout.varCount > 0) {
        // The end of the data goes first, then the offsets from the last column back to the first.
        // With a fixed part of 4 bytes and values of 3 and 5 bytes, the words are 14, 9, 6 and
        // then the count 2.
        appendLe(row, row.size(), 2);
        for (auto it = varOffsets.rbegin(); it != varOffsets.rend(); ++it)
            appendLe(row, *it, 2);
        appendLe(row, mLayout.varCount, 2);
    }
    row.insert(row.end(), nullMask.begin(), nullMask.end());
    return row;
}

} // namespace housedb
