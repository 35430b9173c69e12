/*
 * Turns one CSV field into the typed cell its column asks for. parseCell settles the empty field
 * first and then picks a parser by column type; whole numbers and amounts are split by
 * readNumberText under the file's decimal mark, then checked and assembled here. A value that does
 * not fit raises std::invalid_argument. The messages start with a verb, such as "is not a number",
 * so the caller has to put the subject in front.
 */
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

std::string withoutTrailingZeros(std::string digits) {
    // For nothing but zeros the search gives npos, and npos + 1 wraps to 0, so the result is
    // empty: "000" becomes "" and "2500" becomes "25".
    digits.erase(std::min(digits.find_last_not_of('0') + 1, digits.size()));
    return digits;
}

std::int64_t parseInteger(const std::string& text, DecimalMark mark, std::int64_t lo, std::int64_t hi,
                          std::string_view typeName) {
    const NumberText number = readNumberText(text, mark, false, "a whole number", true);
    // Decimals that are all zeros still count as whole, so 12.00 is read as 12.
    if (!withoutTrailingZeros(number.fraction).empty() || number.whole.empty())
        throw std::invalid_argument("is not a whole number; write it without decimals");
    const std::string digits = (number.negative ? "-" : "") + number.whole;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // On overflow from_chars leaves value at 0, which may lie between lo and hi, so the error code
    // has to be tested as well.
    if (ec == std::errc::result_out_of_range || value < lo || value > hi)
        throw std::invalid_argument("is outside the range of " + std::string(typeName) + " (" +
                                    std::to_string(lo) + ".." + std::to_string(hi) +
                                    "); write a value within it");
    return value;
}

// Builds the ticks, ten-thousandths of a unit, from digits without a double. For 12.5 the fraction
// is padded to "5000", and "125000" gives 125000 ticks.
CurrencyTicks parseCurrency(const std::string& text, DecimalMark mark) {
    const NumberText number = readNumberText(text, mark, true, "an amount");
    const std::string fraction = withoutTrailingZeros(number.fraction);
    if (fraction.size() > 4)
        throw std::invalid_argument("has more than four decimals; round it to four at most");
    const bool negative = number.negative;
    constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t ticks = 0;
    const std::string all = number.whole + fraction + std::string(4 - fraction.size(), '0');
    for (char d : all) {
        const auto digit = static_cast<std::uint64_t>(d - '0');
        // Tests before multiplying, so ticks never wraps. A negative amount may reach one tick
        // further, because the smallest int64_t is one larger in magnitude than the largest.
        if (ticks > (limit + (negative ? 1 : 0) - digit) / 10)
            throw std::invalid_argument("is outside the range of Currency (about ±922 million million)");
        ticks = ticks * 10 + digit;
    }
    // Negating while still unsigned lets the smallest int64_t come out without signed overflow.
    return {negative ? static_cast<std::int64_t>(0 - ticks) : static_cast<std::int64_t>(ticks)};
}

// The whole text must be one number with a decimal point; spaces around it or a leading plus are
// refused. The isfinite test turns away "inf" and "nan", which from_chars would read.
double parseNumber(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || end != text.data() + text.size() || ec != std::errc{} || !std::isfinite(value))
        throw std::invalid_argument("is not a number");
    return value;
}

// What LibreOffice, Excel and Google Sheets write for a Yes/No cell in English, German, French and
// Spanish, in lower case; í stands in both cases, being beyond ASCII.
constexpr std::string_view kYesWords[] = {"1",   "true",      "yes", "wahr", "ja", "vrai",
                                          "oui", "verdadero", "sí",  "sÍ",   "si"};
constexpr std::string_view kNoWords[] = {"0", "false", "no", "falsch", "nein", "faux", "non", "falso"};

// Lowers the text once and looks for it whole in both lists, so "Yes" matches but "yes " with a
// space does not.
bool parseBoolean(const std::string& text) {
    const std::string s = lower(text);
    const auto among = [&s](const auto& words) {
        return std::find(std::begin(words), std::end(words), s) != std::end(words);
    };
    if (among(kYesWords))
        return true;
    if (among(kNoWords))
        return false;
    throw std::invalid_argument("is not a Yes/No value (1, 0, true, false, yes or no, or WAHR, FALSCH, "
                                "VRAI, FAUX, VERDADERO, FALSO as German, French and Spanish sheets "
                                "write them)");
}

std::string parseText(const Column& column, const std::string& text) {
    std::size_t length = 0;
    try {
        length = ucs2Length(text);
    } catch (const std::invalid_argument& e) {
        // A message from ucs2Length that starts with "byte " is reported as malformed UTF-8;
        // another one is taken to name something the text holds.
        if (std::string_view(e.what()).rfind("byte ", 0) != 0)
            throw std::invalid_argument(std::string("holds a ") + e.what());
        throw std::invalid_argument(std::string("is not well-formed UTF-8 (") + e.what() +
                                    "); save the file with the character set UTF-8");
    }
    // The limit is compared with the count from ucs2Length, not with the number of bytes. Memo has
    // no limit here.
    if (column.type == ColumnType::Text && length > static_cast<std::size_t>(column.textLength))
        throw std::invalid_argument("is longer than Text(" + std::to_string(column.textLength) +
                                    "); shorten it to " + std::to_string(column.textLength) +
                                    (column.textLength == 1 ? " character" : " characters"));
    return text;
}

} // namespace

Cell parseCell(const Column& column, const CsvField& field, DecimalMark mark) {
    const std::string& text = field.text;
    // A quoted empty field goes on to the switch, where Text and Memo keep it as zero-length text,
    // while the numeric and Yes/No parsers refuse it.
    if (text.empty() && !field.quoted) {
        if (column.type == ColumnType::Boolean)
            throw std::invalid_argument("is empty, and a Yes/No column cannot hold Null; write 1 or 0");
        return std::monostate{};
    }
    switch (column.type) {
    case ColumnType::Boolean:
        return parseBoolean(text);
    case ColumnType::Byte:
        return parseInteger(text, mark, 0, 255, "Byte");
    case ColumnType::Integer:
        return parseInteger(text, mark, -32768, 32767, "Integer");
    case ColumnType::Long:
        return parseInteger(text, mark, -2147483648LL, 2147483647LL, "Long");
    case ColumnType::AutoNumber:
        return parseInteger(text, mark, 1, 2147483647LL, "AutoNumber");
    case ColumnType::Currency:
        return parseCurrency(text, mark);
    case ColumnType::Single:
    case ColumnType::Double:
    case ColumnType::DateTime:
        return parseNumber(text);
    case ColumnType::Decimal:
        // The text is handed on unparsed, so no digit is lost to a double.
        return text;
    case ColumnType::Text:
    case ColumnType::Memo:
        return parseText(column, text);
    }
    throw std::invalid_argument("has an unknown column type");
}

} // namespace housedb
