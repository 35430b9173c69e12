/*
 * Converts UTF-8 into the byte forms Jet 4 uses for names and text values. The public functions
 * all go through decodeUtf8, which checks the input strictly and throws std::invalid_argument at
 * the first bad character, so no partial result is returned. encodeJetText then picks between the
 * compressed and the plain form.
 */
#include "tools/housedb/jettext.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace housedb {
namespace {

// Reports the position counting from 1 and the byte in hex; at must be a valid index into s.
[[noreturn]] void malformed(std::string_view s, std::size_t at, const char* what) {
    static const char hex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(s[at]);
    throw std::invalid_argument(std::string("byte ") + std::to_string(at + 1) + ", " + hex[byte >> 4] +
                                hex[byte & 0xF] + ", " + what);
}

std::vector<char16_t> decodeUtf8(std::string_view s) {
    // The least code point of each length, so that an overlong form (C0 80 for NUL, C1 88 for H)
    // can never pass as the character it imitates.
    static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    std::vector<char16_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        if (extra < 0)
            malformed(s, i, "begins no character");
        if (i + static_cast<std::size_t>(extra) >= s.size())
            malformed(s, i, "begins a character that is cut short");
        // Strips the length bits from the lead byte. For C3 A9, extra is 1 and the mask 0x1F, so
        // cp starts as 3 and becomes 3 << 6 | 0x29 = 0xE9. A one-byte character skips the mask,
        // which would cut off its bit 6.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                malformed(s, i, "begins a character that is cut short");
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < least[extra])
            malformed(s, i, "begins an overlong form of a character");
        if (cp >= 0xD800 && cp <= 0xDFFF)
            malformed(s, i, "begins a surrogate, which UTF-8 never holds");
        if (cp > 0x10FFFF)
            malformed(s, i, "begins a character beyond Unicode");
        if (cp > 0xFFFF)
            throw std::invalid_argument("character outside UCS-2 (Jet 4 text holds UCS-2 only)");
        out.push_back(static_cast<char16_t>(cp));
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool compressible(const std::vector<char16_t>& text) {
    for (char16_t c : text) {
        if (c == 0 || c > 0xFF)
            return false;
    }
    return true;
}

} // namespace

std::size_t ucs2Length(std::string_view utf8) {
    return decodeUtf8(utf8).size();
}

Bytes encodeUcs2(std::string_view utf8) {
    Bytes out;
    for (char16_t c : decodeUtf8(utf8))
        appendLe(out, c, 2);
    return out;
}

Bytes encodeJetText(std::string_view utf8, bool allowCompression) {
    const std::vector<char16_t> text = decodeUtf8(utf8);
    Bytes out;
    // Returns before the compressed branch, which would otherwise turn empty text into a bare FF
    // FE.
    if (text.empty())
        return out;
    // The marker costs two bytes, so one character takes 3 bytes instead of 2, two break even, and
    // longer text gets shorter.
    if (allowCompression && compressible(text)) {
        out = {0xFF, 0xFE};
        for (char16_t c : text)
            out.push_back(static_cast<std::uint8_t>(c));
        return out;
    }
    // A reader takes a leading FF FE as the mark of the compressed form.
    if (text.front() == 0xFEFF)
        throw std::invalid_argument("text may not begin with U+FEFF");
    for (char16_t c : text)
        appendLe(out, c, 2);
    return out;
}

} // namespace housedb
