/*
 * Converts doubles to narrower number types and throws a RuntimeError instead of giving a wrong
 * value. The integer conversions share one order: refuse NaN, round, check the range, then cast,
 * because casting a double that does not fit is undefined behaviour. toSingle does not round to an
 * integer and checks the magnitude alone.
 */
#include "platform/runtime/rounding.h"

#include "platform/runtime/int16.h"
#include "platform/runtime/runtimeerror.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform {
namespace {

// to_chars writes the fewest digits that read back as the same double. It adds no terminating
// zero, so the string is cut at result.ptr; 32 characters hold the longest double.
std::string shortest(double value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

int64_t roundHalfEven(double value) {
    if (std::isnan(value))
        throw RuntimeError(ErrorKind::TypeMismatch, "NaN is not a number that can be rounded");
    // nearbyint honours the default rounding mode, which is to nearest, ties to even.
    const double rounded = std::nearbyint(value);
    // 2^63 is exactly representable; every double below it fits int64_t.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
        throw RuntimeError(ErrorKind::Overflow,
                           "the value " + shortest(value) + " does not fit a 64-bit integer");
    return static_cast<int64_t>(rounded);
}

int16_t toInt16(double value) {
    // NaN has to be caught first: both range comparisons below are false for it, so it would reach
    // the cast.
    if (std::isnan(value))
        throw RuntimeError(ErrorKind::TypeMismatch, "NaN cannot be converted to a 16-bit integer");
    const double rounded = std::nearbyint(value);
    // The rounded value is what is tested: 32767.4 becomes 32767 and passes, while 32767.5 becomes
    // 32768 and throws.
    if (rounded < -32768.0 || rounded > 32767.0)
        throw RuntimeError(ErrorKind::Overflow,
                           "the value " + shortest(value) + " is outside the 16-bit range -32768 to 32767");
    return static_cast<int16_t>(rounded);
}

int32_t toInt32(double value) {
    if (std::isnan(value))
        throw RuntimeError(ErrorKind::TypeMismatch, "NaN cannot be converted to a 32-bit integer");
    const double rounded = std::nearbyint(value);
    // Infinity stays infinite through nearbyint and so ends here as Overflow.
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        throw RuntimeError(ErrorKind::Overflow, "the value " + shortest(value) +
                                                    " is outside the 32-bit range -2147483648 to 2147483647");
    return static_cast<int32_t>(rounded);
}

float toSingle(double value) {
    // Infinities and NaN pass through, as float can represent both; a finite value such as 1e39
    // throws.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        throw RuntimeError(ErrorKind::Overflow,
                           "the value " + shortest(value) + " is outside the single-precision range");
    return static_cast<float>(value);
}

} // namespace platform
