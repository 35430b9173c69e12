/*
 * Converts a Guid to and from its braced text. Both directions use the same fixed layout of 38
 * characters: 32 hex digits, four hyphens and two braces. Parsing checks length and punctuation
 * first, then reads each field at its known position.
 */
#include "platform/com/guid.h"

#include <cstdio>

namespace platform::com {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads digits hex digits at text[pos...]; false on any non-digit.
bool readHex(std::string_view text, std::size_t pos, int digits, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
        // Does no bounds check of its own: the caller must have made sure that pos + digits lies
        // within text.
        const int d = hexDigit(text[pos + i]);
        if (d < 0)
            return false;
        // Each digit moves the earlier ones up four bits: "3F" gives 3, then 3 * 16 + 15 = 63.
        value = value << 4 | static_cast<std::uint64_t>(d);
    }
    return true;
}

} // namespace

std::string Guid::toString() const {
    // 38 characters and the terminating null.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2,
                  data3, data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return text;
}

std::ostream& operator<<(std::ostream& out, const Guid& guid) {
    return out << guid.toString();
}

std::optional<Guid> Guid::parse(std::string_view text) {
    // The length is tested first, so the fixed indexes after it are in range.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return std::nullopt;
    Guid guid;
    std::uint64_t value = 0;
    if (!readHex(text, 1, 8, value))
        return std::nullopt;
    guid.data1 = static_cast<std::uint32_t>(value);
    if (!readHex(text, 10, 4, value))
        return std::nullopt;
    guid.data2 = static_cast<std::uint16_t>(value);
    if (!readHex(text, 15, 4, value))
        return std::nullopt;
    guid.data3 = static_cast<std::uint16_t>(value);
    // Two digits per byte; the step from 22 to 25 passes over the hyphen at 24.
    static constexpr std::size_t kBytePositions[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (std::size_t i = 0; i < 8; ++i) {
        if (!readHex(text, kBytePositions[i], 2, value))
            return std::nullopt;
        guid.data4[i] = static_cast<std::uint8_t>(value);
    }
    return guid;
}

} // namespace platform::com
