#pragma once

#include <string_view>

namespace platform {

// The text without leading and trailing white space.
std::string_view trimmed(std::string_view text);

// Names, keys and words compare without regard to ASCII case.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

} // namespace platform
