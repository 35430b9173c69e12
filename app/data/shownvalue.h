#pragma once

#include "platform/runtime/variant.h"

#include <string>
#include <string_view>

namespace brellix {

// Values as messages about rows show them: a text in double quotes with control characters (a NUL
// among them) written as \xNN so that nothing cuts the message short or moves the terminal, cut
// after MaxShownCharacters characters with a note saying so; other values as Variant::describe()
// gives them (Null, 40000, 3276800000).
constexpr std::size_t MaxShownCharacters = 40;
std::string shownText(std::string_view text);
std::string shownValue(const platform::Variant& value);

} // namespace brellix
