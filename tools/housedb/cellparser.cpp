#include "tools/housedb/cellparser.h"

#include "tools/housedb/jettext.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace housedb {
namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::int64_t parseInteger(const std::string& text, std::int64_t lo, std::int64_t hi,
                          std::string_view typeName) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || end != digits.data() + digits.size() || ec == std::errc::invalid_argument)
        throw std::invalid_argument("is not a whole number");
    if (ec == std::errc::result_out_of_range || value < lo || value > hi)
        throw std::invalid_argument("is outside the range of " + std::string(typeName) + " (" +
                                    std::to_string(lo) + ".." + std::to_string(hi) + ")");
    return value;
}

CurrencyTicks parseCurrency(const std::string& text) {
    std::string_view s = text;
    const bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+'))
        s.remove_prefix(1);
    const std::size_t point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : s.substr(point + 1);
    const auto digitsOnly = [](std::string_view d) {
        return d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if ((whole.empty() && fraction.empty()) || !digitsOnly(whole) || !digitsOnly(fraction))
        throw std::invalid_argument("is not an amount (digits with at most four decimals after a point)");
    if (fraction.size() > 4)
        throw std::invalid_argument("has more than four decimals");
    constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t ticks = 0;
    const std::string all =
        std::string(whole) + std::string(fraction) + std::string(4 - fraction.size(), '0');
    for (char d : all) {
        const auto digit = static_cast<std::uint64_t>(d - '0');
        if (ticks > (limit + (negative ? 1 : 0) - digit) / 10)
            throw std::invalid_argument("is outside the range of Currency");
        ticks = ticks * 10 + digit;
    }
    return {negative ? static_cast<std::int64_t>(0 - ticks) : static_cast<std::int64_t>(ticks)};
}

double parseNumber(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || end != text.data() + text.size() || ec != std::errc{} || !std::isfinite(value))
        throw std::invalid_argument("is not a number");
    return value;
}

bool parseBoolean(const std::string& text) {
    const std::string s = lower(text);
    if (s == "1" || s == "true" || s == "yes")
        return true;
    if (s == "0" || s == "false" || s == "no")
        return false;
    throw std::invalid_argument("is not a Yes/No value (1, 0, true, false, yes or no)");
}

std::string parseText(const Column& column, const std::string& text) {
    const std::size_t length = ucs2Length(text);
    if (column.type == ColumnType::Text && length > static_cast<std::size_t>(column.textLength))
        throw std::invalid_argument("is longer than Text(" + std::to_string(column.textLength) + ")");
    return text;
}

} // namespace

Cell parseCell(const Column& column, const CsvField& field) {
    const std::string& text = field.text;
    if (text.empty() && !field.quoted) {
        if (column.type == ColumnType::Boolean)
            throw std::invalid_argument("is empty, and a Yes/No column cannot hold Null");
        return std::monostate{};
    }
    switch (column.type) {
    case ColumnType::Boolean:
        return parseBoolean(text);
    case ColumnType::Byte:
        return parseInteger(text, 0, 255, "Byte");
    case ColumnType::Integer:
        return parseInteger(text, -32768, 32767, "Integer");
    case ColumnType::Long:
        return parseInteger(text, -2147483648LL, 2147483647LL, "Long");
    case ColumnType::AutoNumber:
        return parseInteger(text, 1, 2147483647LL, "AutoNumber");
    case ColumnType::Currency:
        return parseCurrency(text);
    case ColumnType::Single:
    case ColumnType::Double:
    case ColumnType::DateTime:
        return parseNumber(text);
    case ColumnType::Decimal:
        return text;
    case ColumnType::Text:
    case ColumnType::Memo:
        return parseText(column, text);
    }
    throw std::invalid_argument("has an unknown column type");
}

} // namespace housedb
