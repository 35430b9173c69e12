#pragma once

#include <cstdint>

// Checked integer arithmetic: a result outside the type's range throws RuntimeError(Overflow)
// instead of wrapping.
namespace platform {

int16_t add16(int16_t a, int16_t b);
int16_t sub16(int16_t a, int16_t b);
int16_t mul16(int16_t a, int16_t b);
int16_t narrow16(int64_t value);

int32_t add32(int32_t a, int32_t b);
int32_t sub32(int32_t a, int32_t b);
int32_t mul32(int32_t a, int32_t b);
int32_t narrow32(int64_t value);

} // namespace platform
