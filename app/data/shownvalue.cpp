/*
 * Renders a value for a message: strings go through shownText, which walks the bytes once,
 * escaping and counting as it goes, and other types use their own description.
 */
#include "app/data/shownvalue.h"

#include <cstdio>

namespace brellix {

std::string shownText(std::string_view text) {
    std::string shown = "\"";
    std::size_t characters = 0;
    std::size_t at = 0;
    for (; at < text.size() && characters < MaxShownCharacters; ++at) {
        // Unsigned matters here: as a negative signed char, a byte above 0x7F would compare below
        // 0x20 and be escaped.
        const auto c = static_cast<unsigned char>(text[at]);
        // A UTF-8 continuation byte belongs to the character before it.
        if ((c & 0xC0) != 0x80)
            ++characters;
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    // The loop can stop right after the lead byte of the last character; its continuation bytes
    // follow here so that the cut does not split it.
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        shown += text[at++];
    shown += '"';
    if (at < text.size())
        shown += " (cut to its first " + std::to_string(MaxShownCharacters) + " characters)";
    return shown;
}

std::string shownValue(const platform::Variant& value) {
    if (value.type() == platform::VariantType::String)
        return shownText(value.toText());
    return value.describe();
}

} // namespace brellix
