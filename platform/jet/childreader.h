#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace platform::jet {

// Runs produce in a child process and returns every byte it wrote to the descriptor it was given.
// A library that crashes or hangs on a damaged file then takes only the child down: a crash, an exit
// status other than 0, a silence longer than quietLimit or more output than a table can hold throw
// RuntimeError(BadFileFormat) saying "the database <path> is damaged: ...". produce reports its
// own failures in what it writes; an exception escaping it counts as a failed child.
std::string readInChildProcess(const std::string& path, const std::function<void(int fd)>& produce,
                               std::chrono::milliseconds quietLimit = std::chrono::seconds(30));

// Writes all of bytes to fd, as the child does; false when the reading end is gone.
bool writeAll(int fd, const std::string& bytes);

} // namespace platform::jet
