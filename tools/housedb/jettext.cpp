#include "tools/housedb/jettext.h"

#include <stdexcept>
#include <vector>

namespace housedb {
namespace {

std::vector<char16_t> decodeUtf8(std::string_view s) {
    std::vector<char16_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size())
            throw std::invalid_argument("malformed UTF-8");
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                throw std::invalid_argument("malformed UTF-8");
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp > 0xFFFF)
            throw std::invalid_argument("character outside UCS-2 (Jet 4 text holds UCS-2 only)");
        if (cp >= 0xD800 && cp <= 0xDFFF)
            throw std::invalid_argument("malformed UTF-8");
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
    if (text.empty())
        return out;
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
