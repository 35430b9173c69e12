/*
 * Does 16- and 32-bit arithmetic in 64 bits and then narrows the exact result, so the range check
 * sees the true value. Even the largest 32-bit product, 2^62, fits the wide type.
 */
#include "platform/runtime/int16.h"

#include "platform/runtime/runtimeerror.h"

#include <limits>
#include <string>

namespace platform {
namespace {

// The check comes before the cast because the cast alone would wrap: 200 * 200 in mul16 arrives as
// 40000, exceeds 32767 and throws.
template <typename T> T narrowTo(int64_t value, const char* width) {
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        throw RuntimeError(ErrorKind::Overflow, "the result " + std::to_string(value) + " does not fit a " +
                                                    width + "-bit signed integer");
    return static_cast<T>(value);
}

} // namespace

int16_t add16(int16_t a, int16_t b) {
    return narrow16(int64_t{a} + b);
}
int16_t sub16(int16_t a, int16_t b) {
    return narrow16(int64_t{a} - b);
}
int16_t mul16(int16_t a, int16_t b) {
    return narrow16(int64_t{a} * b);
}
int16_t narrow16(int64_t value) {
    return narrowTo<int16_t>(value, "16");
}

int32_t add32(int32_t a, int32_t b) {
    return narrow32(int64_t{a} + b);
}
int32_t sub32(int32_t a, int32_t b) {
    return narrow32(int64_t{a} - b);
}
int32_t mul32(int32_t a, int32_t b) {
    return narrow32(int64_t{a} * b);
}
int32_t narrow32(int64_t value) {
    return narrowTo<int32_t>(value, "32");
}

} // namespace platform
