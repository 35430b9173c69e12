#pragma once

#include "platform/runtime/childprocess.h"

#include <functional>
#include <string>

namespace platform::jet {

// What a reading child may take before it counts as stuck in a damaged file. The memory is far above
// what mdbtools needs for any table: it reads page by page.
using ChildLimits = platform::ChildLimits;

// Runs produce in a child process and returns every byte it wrote to the descriptor it was given.
// A library that crashes, hangs or runs away with memory on a damaged file then takes only the child
// down: a crash, an exit status other than 0, or passing a limit throws RuntimeError(BadFileFormat)
// saying "the database <path> is damaged: ...", with what the child printed on standard error.
// produce reports its own failures in what it writes; an exception escaping it counts as a failure.
// The child is killed when the thread that called this ends (for the program's main thread: when the
// program ends, killed or not), so an interrupted program leaves no reader behind. expectedBytes: how
// much the child is likely to write, made room for at once.
std::string readInChildProcess(const std::string& path, const std::function<void(int fd)>& produce,
                               const ChildLimits& limits = {}, std::size_t expectedBytes = 0);

using platform::writeAll;

} // namespace platform::jet
