/*
 * Holds one tagged value and converts it between scalar types and text. A conversion first looks
 * at mType, because that tag alone says which union member may be read. Most numeric targets
 * return a stored value of their own type at once, refuse Null under the target's name, and
 * otherwise go through numericValue as a double before a range check. Currency and text take exact
 * routes instead, by ticks or decimal digits, where a double could lose places. Failures are
 * thrown as RuntimeError with describe() supplying the value's wording.
 */
#include "platform/runtime/variant.h"

#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace platform {
namespace {

// Plain decimal numbers only: no "inf", "nan" or hexadecimal, which from_chars would also take.
std::optional<double> parseNumber(std::string_view text) {
    text = trimmed(text);
    // from_chars accepts a leading minus but no plus, so the plus has to go first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return std::nullopt;
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The character filter lets malformed text such as "1.2.3" through. from_chars stops after
    // "1.2" there, and the end pointer check refuses the rest. A number too large for a double,
    // such as "1e999", also ends up as no number rather than as an overflow.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string formatDouble(double value) {
    char buffer[400];
    const double magnitude = std::fabs(value);
    // Without a format, to_chars picks the shorter spelling, which would turn 100000 into "1e+05".
    // Inside this range fixed notation is forced, so it prints "100000", and 0.00002 stays
    // "0.00002". Outside it the shorter spelling stands, so 1e15 gives "1e+15". NaN fails each
    // comparison and also takes the second route.
    const bool ordinary = magnitude == 0 || (magnitude >= 1e-5 && magnitude < 1e15);
    auto result = ordinary ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                           : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Formats the float itself, not a widened double, so the digits are the fewest that read back as
// the same float. Fixed notation ends at 1e7 here, against 1e15 for a Double.
std::string formatSingle(float value) {
    char buffer[64];
    const float magnitude = std::fabs(value);
    const bool ordinary = magnitude == 0 || (magnitude >= 1e-5f && magnitude < 1e7f);
    auto result = ordinary ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                           : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Days since 1899-12-30 as a calendar date, with the time of day when there is one.
std::string formatDate(double serial) {
    // NaN, infinities and serials beyond three million days either way print as plain numbers.
    // This also keeps the casts to int64_t below within range.
    if (!std::isfinite(serial) || std::fabs(serial) > 3e6)
        return formatDouble(serial);
    const double wholeDays = std::trunc(serial);
    // The fraction counts forward from midnight even when the serial is negative: -1.25 is day -1
    // plus a quarter day, 1899-12-29 06:00:00.
    int64_t seconds = std::llround(std::fabs(serial - wholeDays) * 86400.0);
    // Rounding to whole seconds can reach a full 86400. That carries into the next day, so
    // 1.999999 becomes day 2 at midnight and not day 1 at 24:00:00.
    int64_t days = static_cast<int64_t>(wholeDays) + seconds / 86400;
    seconds %= 86400;
    // Civil-from-days (Howard Hinnant), counted from 1970-01-01, which is serial 25569.
    const int64_t z = days - 25569 + 719468;
    // An era is 400 years, or 146097 days. Division in C++ truncates towards zero, so a negative z
    // is shifted first to get the floor; doe then stays within 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Taking out the leap days gathered so far leaves years of 365 days, which gives a year of the
    // era from 0 to 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are counted from March, which puts the leap day at the end of the counted year. For
    // serial 25569, doy is 306 and mp is 10, which become day 1 of month 1.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the counted year that began the March before, so they need one
    // more to give the calendar year: 1969 becomes 1970 for serial 25569.
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char buffer[160];
    // A time of exactly midnight is left out: serial 0 prints as 1899-12-30 and serial 0.25 as
    // 1899-12-30 06:00:00.
    if (seconds == 0)
        std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld", static_cast<long long>(year),
                      static_cast<long long>(month), static_cast<long long>(day));
    else
        std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld",
                      static_cast<long long>(year), static_cast<long long>(month),
                      static_cast<long long>(day), static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return buffer;
}

// Works on the digits alone, so no place is lost to a double. With 250 and scale 2 the digits
// split into "2" and "50", the trailing zero goes, and the result is "2.5".
std::string formatDecimal(int64_t unscaled, uint8_t scale) {
    const bool negative = unscaled < 0;
    // The negation is done unsigned because the smallest int64_t has no positive counterpart.
    std::string digits =
        std::to_string(negative ? 0 - static_cast<uint64_t>(unscaled) : static_cast<uint64_t>(unscaled));
    // Pads until at least one digit stands before the point: 5 with scale 2 becomes "005" and then
    // "0.05".
    if (digits.size() <= scale)
        digits.insert(0, scale + 1 - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - scale);
    std::string fraction = digits.substr(digits.size() - scale);
    // For a fraction of zeros the search returns npos, and npos + 1 wraps to 0, so the whole
    // fraction is erased and no point is written.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (!fraction.empty())
        text += '.' + fraction;
    return negative && text != "0" ? '-' + text : text;
}

// Because these helpers are marked noreturn, a case that ends in one needs no break or return
// after it.
[[noreturn]] void throwNull(std::string_view target) {
    throw RuntimeError(ErrorKind::InvalidUseOfNull,
                       "the value is Null; Null cannot be converted to " + std::string(target));
}

// The target may carry a reason after a colon, which then closes the message, as in "a number: the
// text is not a number".
[[noreturn]] void throwMismatch(const std::string& described, std::string_view target) {
    throw RuntimeError(ErrorKind::TypeMismatch,
                       "the value " + described + " cannot be converted to " + std::string(target));
}

[[noreturn]] void throwOverflow(const std::string& described, std::string_view target,
                                std::string_view range) {
    throw RuntimeError(ErrorKind::Overflow, "the value " + described + " does not fit " +
                                                std::string(target) + " (" + std::string(range) + ")");
}

template <typename T>
T roundedInto(double value, const std::string& described, std::string_view target, std::string_view range) {
    const double rounded = std::nearbyint(value);
    // NaN needs its own test, since both range comparisons are false for it.
    if (std::isnan(rounded) || rounded < static_cast<double>(std::numeric_limits<T>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<T>::max()))
        throwOverflow(described, target, range);
    return static_cast<T>(rounded);
}

} // namespace

// The switch has no default label, so a compiler can warn when a new enumerator lacks a case. The
// return after it serves values outside the enum.
std::string_view variantTypeName(VariantType type) noexcept {
    switch (type) {
    case VariantType::Empty:
        return "Empty";
    case VariantType::Null:
        return "Null";
    case VariantType::Boolean:
        return "Boolean";
    case VariantType::Byte:
        return "Byte";
    case VariantType::Integer:
        return "Integer";
    case VariantType::Long:
        return "Long";
    case VariantType::Single:
        return "Single";
    case VariantType::Double:
        return "Double";
    case VariantType::Currency:
        return "Currency";
    case VariantType::Date:
        return "Date";
    case VariantType::String:
        return "String";
    case VariantType::Decimal:
        return "Decimal";
    }
    return "Empty";
}

// Keeps the raw ticks; toCurrency and toText rebuild the Currency from them with fromTicks.
Variant::Variant(Currency value)
    : mType(VariantType::Currency) {
    mScalar.ticks = value.ticks();
}
Variant::Variant(std::string value)
    : mType(VariantType::String)
    , mText(std::move(value)) {}

Variant Variant::null() {
    Variant v;
    v.mType = VariantType::Null;
    return v;
}

// A uint8_t handed to the constructors would promote to int and come out as a Long, so a Byte is
// made here.
Variant Variant::byte(uint8_t value) {
    Variant v;
    v.mType = VariantType::Byte;
    v.mScalar.byte = value;
    return v;
}

// Shares the real member with Double, so the tag is all that tells the two apart.
Variant Variant::date(double serial) {
    Variant v;
    v.mType = VariantType::Date;
    v.mScalar.real = serial;
    return v;
}

Variant Variant::decimal(int64_t unscaled, uint8_t scale) {
    if (scale > 28)
        throw RuntimeError(ErrorKind::InvalidProcedureCall,
                           "a decimal scale of " + std::to_string(scale) + " is more than 28 places");
    Variant v;
    v.mType = VariantType::Decimal;
    v.mScalar.decimal = Decimal{unscaled, scale};
    return v;
}

// The common path to a double for conversions without a shortcut of their own. Empty counts as 0,
// and text is parsed on each call.
double Variant::numericValue() const {
    switch (mType) {
    case VariantType::Empty:
        return 0;
    case VariantType::Null:
        throwNull("a number");
    case VariantType::Boolean:
        // True counts as -1, so it converts to -1 as an Integer or Long but overflows a Byte.
        return mScalar.boolean ? -1 : 0;
    case VariantType::Byte:
        return mScalar.byte;
    case VariantType::Integer:
        return mScalar.integer;
    case VariantType::Long:
        return mScalar.longValue;
    case VariantType::Single:
        return mScalar.single;
    case VariantType::Double:
    case VariantType::Date:
        return mScalar.real;
    case VariantType::Currency:
        return static_cast<double>(mScalar.ticks) / Currency::ticksPerUnit;
    case VariantType::Decimal:
        // The quotient is the nearest a double gets, which is why toText and toCurrency work from
        // the decimal digits instead.
        return static_cast<double>(mScalar.decimal.unscaled) / std::pow(10.0, mScalar.decimal.scale);
    case VariantType::String:
        if (auto number = parseNumber(mText))
            return *number;
        throwMismatch(describe(), "a number: the text is not a number");
    }
    return 0;
}

int16_t Variant::toInt16() const {
    if (mType == VariantType::Integer)
        return mScalar.integer;
    // numericValue would refuse Null too, but would name the target "a number"; testing here puts
    // the requested type into the message. The other numeric conversions do the same.
    if (mType == VariantType::Null)
        throwNull("Integer");
    return roundedInto<int16_t>(numericValue(), describe(), "Integer", "-32768 to 32767");
}

int32_t Variant::toInt32() const {
    if (mType == VariantType::Long)
        return mScalar.longValue;
    if (mType == VariantType::Null)
        throwNull("Long");
    return roundedInto<int32_t>(numericValue(), describe(), "Long", "-2147483648 to 2147483647");
}

uint8_t Variant::toByte() const {
    if (mType == VariantType::Byte)
        return mScalar.byte;
    if (mType == VariantType::Null)
        throwNull("Byte");
    return roundedInto<uint8_t>(numericValue(), describe(), "Byte", "0 to 255");
}

double Variant::convertToDouble() const {
    if (mType == VariantType::Null)
        throwNull("Double");
    return numericValue();
}

float Variant::toSingle() const {
    if (mType == VariantType::Single)
        return mScalar.single;
    if (mType == VariantType::Null)
        throwNull("Single");
    const double value = numericValue();
    // Infinity and NaN pass through, since a float can hold them. A finite value beyond the float
    // range is refused before the cast, whose result would be undefined.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        throwOverflow(describe(), "Single", "about -3.4e38 to 3.4e38");
    return static_cast<float>(value);
}

// The try block spans the whole switch so that an Overflow raised by a Currency helper is thrown
// again with this value and the Currency range in its message. Errors of another kind, such as
// Null or a mismatch, leave unchanged.
Currency Variant::toCurrency() const {
    try {
        switch (mType) {
        case VariantType::Null:
            throwNull("Currency");
        case VariantType::Currency:
            return Currency::fromTicks(mScalar.ticks);
        case VariantType::Decimal:
            // Goes through decimal text because a 64-bit unscaled value can have more digits than
            // a double keeps.
            return *Currency::parse(formatDecimal(mScalar.decimal.unscaled, mScalar.decimal.scale));
        case VariantType::String:
            if (auto value = Currency::parse(mText))
                return *value;
            throwMismatch(describe(), "Currency: the text is not a number");
        case VariantType::Byte:
        case VariantType::Integer:
        case VariantType::Long:
        case VariantType::Boolean:
        case VariantType::Empty:
            // These types have at most 32 bits, so the trip through a double is exact and the cast
            // drops nothing.
            return Currency::fromInteger(static_cast<int64_t>(numericValue()));
        case VariantType::Single:
            // The float's own shortest form, so 2.3f converts to 2.3, not 2.2999999523.
            return *Currency::parse(formatSingle(mScalar.single));
        case VariantType::Double:
        case VariantType::Date:
            return Currency::fromDouble(mScalar.real);
        }
    } catch (const RuntimeError& error) {
        if (error.kind() != ErrorKind::Overflow)
            throw;
        throwOverflow(describe(), "Currency", "-922337203685477.5808 to 922337203685477.5807");
    }
    return {};
}

bool Variant::toBoolean() const {
    switch (mType) {
    case VariantType::Null:
        throwNull("Boolean");
    case VariantType::Boolean:
        return mScalar.boolean;
    case VariantType::Currency:
        // Compares the stored integer with zero, which needs no division and so no rounding; the
        // Decimal case does likewise.
        return mScalar.ticks != 0;
    case VariantType::Decimal:
        return mScalar.decimal.unscaled != 0;
    case VariantType::String:
        // The words are tried before the number, with outer spaces and case ignored. Other text
        // counts by its value: "2" is True and "0.0" is False.
        if (equalsIgnoringCase(trimmed(mText), "True"))
            return true;
        if (equalsIgnoringCase(trimmed(mText), "False"))
            return false;
        if (auto number = parseNumber(mText))
            return *number != 0;
        throwMismatch(describe(), "Boolean: the text is neither True, False nor a number");
    // Covers Empty, which is False, and the remaining numeric types, where a nonzero value is
    // True.
    default:
        return numericValue() != 0;
    }
}

std::string Variant::toText() const {
    switch (mType) {
    case VariantType::Empty:
        return {};
    case VariantType::Null:
        throwNull("String");
    case VariantType::Boolean:
        return mScalar.boolean ? "True" : "False";
    case VariantType::Byte:
        return std::to_string(mScalar.byte);
    case VariantType::Integer:
        return std::to_string(mScalar.integer);
    case VariantType::Long:
        return std::to_string(mScalar.longValue);
    case VariantType::Single:
        return formatSingle(mScalar.single);
    case VariantType::Double:
        return formatDouble(mScalar.real);
    case VariantType::Currency:
        return Currency::fromTicks(mScalar.ticks).toText();
    case VariantType::Date:
        return formatDate(mScalar.real);
    case VariantType::String:
        return mText;
    case VariantType::Decimal:
        return formatDecimal(mScalar.decimal.unscaled, mScalar.decimal.scale);
    }
    return {};
}

// Answers Null itself before falling back on toText, which throws for Null. An error message about
// a Null value can therefore still be built.
std::string Variant::describe() const {
    switch (mType) {
    case VariantType::Empty:
        return "Empty";
    case VariantType::Null:
        return "Null";
    case VariantType::String: {
        std::string quoted = "\"";
        // A quote inside the text is doubled, so where the value ends stays visible in a message.
        for (char c : mText)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        return quoted + '"';
    }
    case VariantType::Date:
        return '#' + formatDate(mScalar.real) + '#';
    default:
        return toText();
    }
}

// No conversion takes place: an Integer 2 and a Long 2 differ. Two Nulls are equal here, unlike in
// a database query, and a Double or Date holding NaN is unequal even to itself.
bool operator==(const Variant& a, const Variant& b) {
    if (a.mType != b.mType)
        return false;
    switch (a.mType) {
    case VariantType::Empty:
    case VariantType::Null:
        return true;
    case VariantType::Boolean:
        return a.mScalar.boolean == b.mScalar.boolean;
    case VariantType::Byte:
        return a.mScalar.byte == b.mScalar.byte;
    case VariantType::Integer:
        return a.mScalar.integer == b.mScalar.integer;
    case VariantType::Long:
        return a.mScalar.longValue == b.mScalar.longValue;
    case VariantType::Single:
        return a.mScalar.single == b.mScalar.single;
    case VariantType::Double:
    case VariantType::Date:
        return a.mScalar.real == b.mScalar.real;
    case VariantType::Currency:
        return a.mScalar.ticks == b.mScalar.ticks;
    case VariantType::Decimal:
        return a.mScalar.decimal.unscaled == b.mScalar.decimal.unscaled &&
               a.mScalar.decimal.scale == b.mScalar.decimal.scale;
    case VariantType::String:
        return a.mText == b.mText;
    }
    return false;
}

std::ostream& operator<<(std::ostream& out, const Variant& value) {
    // The type name is the whole value for these two; going on to describe() would print "Null
    // Null".
    if (value.isNull() || value.isEmpty())
        return out << variantTypeName(value.type());
    return out << variantTypeName(value.type()) << ' ' << value.describe();
}

} // namespace platform
