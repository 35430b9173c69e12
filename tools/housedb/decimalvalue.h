#pragma once

#include "tools/housedb/bytes.h"

#include <string_view>

namespace housedb {

// The 17-byte Jet 4 decimal: a sign byte (0x80 when negative), then the unscaled magnitude as
// 128 bits in four little-endian 32-bit words, most significant word first.
// text is an exact decimal such as "-12.345"; it may carry at most `scale` digits after the
// point and `precision` digits in all. Throws std::invalid_argument saying what does not fit.
Bytes encodeDecimal(std::string_view text, int precision, int scale);

} // namespace housedb
