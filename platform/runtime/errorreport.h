#pragma once

#include <exception>
#include <functional>
#include <string>

// The one place where an unhandled run-time error reaches the user.
namespace platform {

// The text the user sees, e.g. "Run-time error '6': Overflow\n\n<message>".
std::string unhandledErrorText(const std::exception& error);

// Shows a critical message box titled with the application's name when a widget application can show
// one, and otherwise writes the text to stderr; then ends the process with status 1. With a sink installed,
// the sink receives the text instead and this returns.
void reportUnhandledError(const std::exception& error);

// Runs an event handler; any exception it lets escape goes to reportUnhandledError.
void runGuarded(const std::function<void()>& handler);

using UnhandledErrorSink = std::function<void(const std::string& text)>;
// Tests install a sink to intercept errors instead of exiting; nullptr restores the default.
void setUnhandledErrorSink(UnhandledErrorSink sink);

} // namespace platform
