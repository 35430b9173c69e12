/*
 * Converts doubles, integers and decimal text to ticks of a ten-thousandth, and ticks back to
 * text. Doubles and text share one path: splitDecimal takes the text apart into digits and a power
 * of ten, then ticksOf scales, rounds and range-checks them in integer arithmetic, so that
 * rounding sees the decimal digits as written. Integers skip that path and need only a checked
 * multiplication.
 */
#include "platform/runtime/currency.h"

#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// A decimal number split into its significant digits and a power of ten: digits * 10^exponent.
struct DecimalText {
    bool negative = false;
    std::string digits;
    int64_t exponent = 0;
};

// Leading zeros are not stored, so zero in any spelling gives empty digits, and otherwise the
// first digit is nonzero, which ticksOf relies on when it judges size by counting digits.
// "149999.5" gives digits 1499995 and exponent -1.
std::optional<DecimalText> splitDecimal(std::string_view text) {
    DecimalText number;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number.negative = text[i++] == '-';
    bool anyDigit = false;
    bool afterPoint = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (!number.digits.empty() || c != '0')
                number.digits += c;
            if (afterPoint)
                --number.exponent;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        int exponent = 0;
        const char* first = text.data() + i + 1;
        const char* last = text.data() + text.size();
        // from_chars accepts no leading plus, but to_chars writes one for large doubles, as in
        // 1e+20.
        if (first < last && *first == '+')
            ++first;
        auto result = std::from_chars(first, last, exponent);
        if (result.ec != std::errc() || result.ptr != last)
            return std::nullopt;
        number.exponent += exponent;
        i = text.size();
    }
    if (i != text.size())
        return std::nullopt;
    return number;
}

[[noreturn]] void throwOutOfRange(std::string_view text) {
    throw RuntimeError(ErrorKind::Overflow, "the value " + std::string(text) +
                                                " is outside the currency range -922337203685477.5808 to "
                                                "922337203685477.5807");
}

// Ticks of a split decimal, rounded half to even at the fourth decimal place.
int64_t ticksOf(const DecimalText& number, std::string_view original) {
    const int64_t shift = number.exponent + 4; // digits * 10^shift ticks
    // The number of leading digits that make whole ticks; the rest only decide the rounding.
    // 0.00015 has digits 15 and exponent -5, so shift is -1 and one digit is kept. A negative
    // count means less than a tenth of a tick, which rounds to zero.
    const int64_t kept = static_cast<int64_t>(number.digits.size()) + std::min<int64_t>(shift, 0);
    if (number.digits.empty() || kept < 0)
        return 0;
    // Nineteen digits fit uint64_t even after rounding up, while twenty with a nonzero first digit
    // are at least 10^19 and so beyond the range anyway.
    if (kept + std::max<int64_t>(shift, 0) > 19)
        throwOutOfRange(original);
    uint64_t magnitude = 0;
    for (int64_t i = 0; i < kept; ++i)
        magnitude = magnitude * 10 + static_cast<uint64_t>(number.digits[i] - '0');
    for (int64_t i = 0; i < shift; ++i)
        magnitude *= 10;
    const std::string_view dropped = std::string_view(number.digits).substr(static_cast<size_t>(kept));
    if (!dropped.empty()) {
        const bool aboveHalf = dropped[0] > '5' || (dropped[0] == '5' && dropped.find_first_not_of('0', 1) !=
                                                                             std::string_view::npos);
        const bool half = dropped[0] == '5' && !aboveHalf;
        // A tie moves only an odd magnitude: 0.00015 goes from 1 to 2 ticks, 0.00005 stays at 0.
        if (aboveHalf || (half && magnitude % 2 == 1))
            ++magnitude;
    }
    // The negative side reaches one tick further, to 2^63; negating as unsigned below yields the
    // smallest int64_t without signed overflow.
    const uint64_t limit = number.negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    if (magnitude > limit)
        throwOutOfRange(original);
    return number.negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

} // namespace

Currency Currency::fromDouble(double value) {
    if (std::isnan(value))
        throw RuntimeError(ErrorKind::TypeMismatch, "NaN cannot be converted to currency");
    if (std::isinf(value))
        throwOutOfRange(value > 0 ? "inf" : "-inf");
    // Round the shortest decimal form, so 0.00005 is the tie it looks like rather than its binary neighbour.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    return Currency(ticksOf(*splitDecimal(text), text));
}

Currency Currency::fromInteger(int64_t units) {
    int64_t ticks = 0;
    if (__builtin_mul_overflow(units, ticksPerUnit, &ticks))
        throwOutOfRange(std::to_string(units));
    return Currency(ticks);
}

std::optional<Currency> Currency::parse(std::string_view text) {
    const std::string_view number = trimmed(text);
    const auto split = splitDecimal(number);
    if (!split)
        return std::nullopt;
    return Currency(ticksOf(*split, number));
}

std::string Currency::toText() const {
    const bool negative = mTicks < 0;
    // Negated as unsigned because the smallest int64_t has no positive counterpart.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(mTicks) : static_cast<uint64_t>(mTicks);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / ticksPerUnit);
    uint64_t fraction = magnitude % ticksPerUnit;
    if (fraction != 0) {
        // Adding 10000 keeps the fraction's leading zeros: 50 becomes 10050, then 0050, and 005
        // once trailing zeros are dropped.
        std::string digits = std::to_string(fraction + ticksPerUnit).substr(1);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += '.';
        text += digits;
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, Currency value) {
    return out << value.toText();
}

} // namespace platform
