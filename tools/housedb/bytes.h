/*
 * Writes integers into byte buffers in little-endian order, over existing bytes or at the end,
 * with putLe doing the shifting. appendRaw instead copies a value's memory as it lies, in the
 * host's byte order.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace housedb {

using Bytes = std::vector<std::uint8_t>;

// Jet stores every multi-byte number little-endian.
inline void putLe(std::uint8_t* at, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The buffer must already reach at + 2 bytes; writing does not grow it.
inline void putU16(Bytes& buf, std::size_t at, std::uint16_t value) {
    putLe(buf.data() + at, value, 2);
}
inline void putU32(Bytes& buf, std::size_t at, std::uint32_t value) {
    putLe(buf.data() + at, value, 4);
}

inline void appendLe(Bytes& buf, std::uint64_t value, int width) {
    const std::size_t at = buf.size();
    buf.resize(at + static_cast<std::size_t>(width));
    putLe(buf.data() + at, value, width);
}

// T must be trivially copyable, because memcpy takes its bytes.
template <typename T> void appendRaw(Bytes& buf, T value) {
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    buf.insert(buf.end(), raw, raw + sizeof(T));
}

} // namespace housedb
