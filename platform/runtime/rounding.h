#pragma once

#include <cstdint>

// Fraction-to-integer conversions round to the nearest integer, halves to the even neighbour.
namespace platform {

// Overflow outside the 64-bit range, TypeMismatch for NaN.
int64_t roundHalfEven(double value);

// Overflow outside the target range, TypeMismatch for NaN.
int16_t toInt16(double value);
int32_t toInt32(double value);

// Overflow if the magnitude exceeds the largest finite float.
float toSingle(double value);

} // namespace platform
