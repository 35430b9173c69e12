#pragma once

#include <string>

namespace platform {

// Whether an errno of open, pipe or the like says that no more files can be opened: this process
// has as many open as it may (EMFILE), or the whole system has (ENFILE).
bool isFileLimit(int error);

// What to tell the user about such an error, with what to do: "Too many open files (this program may
// have at most 8 files open at once); raise the limit with ulimit -n and start it again".
std::string describeFileLimit(int error);

// Whether this process can open count more files at once now; false with errno set when it cannot.
bool canOpenFiles(int count);

} // namespace platform
