#pragma once

#include <functional>

namespace brellix {

// Ends the program at once: no further handler runs. Tests install their own ending to observe it;
// nullptr restores the default.
void endProgram();
void setProgramEnd(std::function<void()> end);

} // namespace brellix
