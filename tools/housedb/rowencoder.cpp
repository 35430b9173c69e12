#include "rowencoder.h"

#include "decimalvalue.h"
#include "jettext.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace housedb {
namespace {

constexpr std::size_t MemoHeaderSize = 12;
constexpr std::uint32_t MemoInline = 0x80000000u;

template <typename T> const T* as(const Cell& cell) {
    return std::get_if<T>(&cell);
}

std::string kindOf(const Cell& cell) {
    static const char* const names[] = {"Null", "a Boolean", "an integer", "a number", "text", "a currency"};
    return names[cell.index()];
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
    const std::uint64_t magnitude =
        ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%llu.%04llu", ticks < 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 10000),
                  static_cast<unsigned long long>(magnitude % 10000));
    return buf;
}

RowEncoder::RowEncoder(const TableData& table, const TableLayout& layout)
    : mTable(table)
    , mLayout(layout) {}

void RowEncoder::fail(std::size_t index, const JetColumn& column, const Cell& cell,
                      const std::string& reason) const {
    throw WriteError("table " + mTable.name + ", row " + std::to_string(index + 1) + ", column " +
                     column.name + ": value " + describe(cell) + " " + reason);
}

RowEncoder::Encoded RowEncoder::encodeCell(const JetColumn& column, const Cell& cell, std::size_t index) {
    Encoded out;
    const auto integerIn = [&](std::int64_t lo, std::int64_t hi, int width) {
        const std::int64_t* v = as<std::int64_t>(cell);
        if (!v)
            fail(index, column, cell,
                 "is " + kindOf(cell) + ", not an integer for " + std::string(toString(column.type)));
        if (*v < lo || *v > hi)
            fail(index, column, cell,
                 "does not fit " + std::string(toString(column.type)) + " (" + std::to_string(lo) + ".." +
                     std::to_string(hi) + ")");
        appendLe(out.bytes, static_cast<std::uint64_t>(*v), width);
        out.present = true;
    };
    const auto number = [&]() -> double {
        if (const double* d = as<double>(cell))
            return *d;
        if (const std::int64_t* i = as<std::int64_t>(cell))
            return static_cast<double>(*i);
        fail(index, column, cell,
             "is " + kindOf(cell) + ", not a number for " + std::string(toString(column.type)));
    };
    const auto text = [&]() -> const std::string& {
        const std::string* s = as<std::string>(cell);
        if (!s)
            fail(index, column, cell,
                 "is " + kindOf(cell) + ", not text for " + std::string(toString(column.type)));
        return *s;
    };

    if (as<std::monostate>(cell)) {
        if (column.type != ColumnType::AutoNumber)
            return out;
        const Cell generated = static_cast<std::int64_t>(index + 1);
        return encodeCell(column, generated, index);
    }
    if (column.jetType == JetType::Ole)
        fail(index, column, cell, "cannot be stored: only Null is written to an OLE column");
    switch (column.type) {
    case ColumnType::Boolean:
        if (!as<bool>(cell))
            fail(index, column, cell, "is " + kindOf(cell) + ", not a Boolean");
        out.present = std::get<bool>(cell);
        break;
    case ColumnType::Byte:
        integerIn(0, 255, 1);
        break;
    case ColumnType::Integer:
        integerIn(-32768, 32767, 2);
        break;
    case ColumnType::Long:
        integerIn(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 4);
        break;
    case ColumnType::AutoNumber:
        integerIn(1, std::numeric_limits<std::int32_t>::max(), 4);
        mMaxAutoNumber = std::max(mMaxAutoNumber, std::get<std::int64_t>(cell));
        break;
    case ColumnType::Currency:
        if (!as<CurrencyTicks>(cell))
            fail(index, column, cell, "is " + kindOf(cell) + ", not a currency");
        appendLe(out.bytes, static_cast<std::uint64_t>(std::get<CurrencyTicks>(cell).ticks), 8);
        out.present = true;
        break;
    case ColumnType::Single: {
        const double d = number();
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
            fail(index, column, cell, "does not fit Single");
        appendRaw(out.bytes, static_cast<float>(d));
        out.present = true;
        break;
    }
    case ColumnType::Double:
    case ColumnType::DateTime: {
        if (column.type == ColumnType::DateTime && !as<double>(cell))
            fail(index, column, cell, "is " + kindOf(cell) + ", not a date (days since 1899-12-30)");
        const double d = number();
        if (!std::isfinite(d))
            fail(index, column, cell, "is not a finite number");
        appendRaw(out.bytes, d);
        out.present = true;
        break;
    }
    case ColumnType::Decimal:
        try {
            if (const std::int64_t* i = as<std::int64_t>(cell))
                out.bytes = encodeDecimal(std::to_string(*i), column.precision, column.scale);
            else
                out.bytes = encodeDecimal(text(), column.precision, column.scale);
        } catch (const std::invalid_argument& e) {
            fail(index, column, cell, e.what());
        }
        out.present = true;
        break;
    case ColumnType::Text:
    case ColumnType::Memo: {
        const std::string& s = text();
        try {
            if (column.type == ColumnType::Text && ucs2Length(s) > static_cast<std::size_t>(column.maxChars))
                fail(index, column, cell, "is longer than Text(" + std::to_string(column.maxChars) + ")");
            const Bytes encoded = encodeJetText(s);
            if (column.type == ColumnType::Memo) {
                appendLe(out.bytes, MemoInline | static_cast<std::uint32_t>(encoded.size()), 4);
                out.bytes.resize(MemoHeaderSize, 0);
            }
            out.bytes.insert(out.bytes.end(), encoded.begin(), encoded.end());
        } catch (const std::invalid_argument& e) {
            fail(index, column, cell, e.what());
        }
        out.present = true;
        break;
    }
    }
    return out;
}

Bytes RowEncoder::encode(std::size_t index) {
    const std::vector<Cell>& cells = mTable.rows[index];
    if (cells.size() != mLayout.columns.size())
        throw WriteError("table " + mTable.name + ", row " + std::to_string(index + 1) + ": " +
                         std::to_string(cells.size()) + " cells for " +
                         std::to_string(mLayout.columns.size()) + " columns");
    const std::size_t columnCount = mLayout.columns.size();
    Bytes row(2 + mLayout.fixedSize, 0);
    putU16(row, 0, static_cast<std::uint16_t>(columnCount));
    Bytes nullMask((columnCount + 7) / 8, 0);
    std::vector<std::uint16_t> varOffsets;
    for (std::size_t c = 0; c < columnCount; ++c) {
        const JetColumn& column = mLayout.columns[c];
        Encoded value = encodeCell(column, cells[c], index);
        if (value.present)
            nullMask[c / 8] |= static_cast<std::uint8_t>(1u << (c % 8));
        if (column.fixed) {
            std::copy(value.bytes.begin(), value.bytes.end(), row.begin() + 2 + column.fixedOffset);
        } else {
            varOffsets.push_back(static_cast<std::uint16_t>(row.size()));
            row.insert(row.end(), value.bytes.begin(), value.bytes.end());
        }
    }
    if (mLayout.varCount > 0) {
        appendLe(row, row.size(), 2);
        for (auto it = varOffsets.rbegin(); it != varOffsets.rend(); ++it)
            appendLe(row, *it, 2);
        appendLe(row, mLayout.varCount, 2);
    }
    row.insert(row.end(), nullMask.begin(), nullMask.end());
    return row;
}

} // namespace housedb
