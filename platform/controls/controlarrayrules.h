#pragma once

#include <string>

namespace platform::controls {

// What both kinds of control array (windowed controls, windowless sites) allow and the errors they
// raise, naming the element as name(index).
struct ControlArrayRules {
    static constexpr int kMaxIndex = 32767;

    static std::string subscript(const std::string& name, int index);
    // SubscriptOutOfRange: name(index) is not loaded.
    [[noreturn]] static void throwNotLoaded(const std::string& name, int index);
    // SubscriptOutOfRange outside 0 .. 32767; InvalidProcedureCall when the element is loaded already.
    static void checkLoad(const std::string& name, int index, bool loaded);
    // InvalidProcedureCall for element 0, which exists from design time.
    static void checkUnload(const std::string& name, int index);
};

} // namespace platform::controls
