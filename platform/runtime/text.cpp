/*
 * Trims white space and compares text without case, byte by byte through the C library's character
 * functions, so both follow the current C locale.
 */
#include "platform/runtime/text.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool isSpace(char c) {
    // A negative char passed straight to isspace would be undefined behaviour, hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace platform
