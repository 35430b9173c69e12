#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace platform::jet {

// What a reading child may take before it counts as stuck in a damaged file.
struct ChildLimits {
    // The longest silence: no byte written, no end.
    std::chrono::milliseconds quiet = std::chrono::seconds(30);
    // The most memory the child may take beyond what it shares with the parent at the start (its
    // resident memory, watched by the parent, and its address space, held by the kernel from before
    // the child reads anything), and the most bytes it may hand back. Far above what mdbtools needs for
    // any table: it reads page by page.
    std::size_t memoryBytes = std::size_t{1} << 30;
};

// Runs produce in a child process and returns every byte it wrote to the descriptor it was given.
// A library that crashes, hangs or runs away with memory on a damaged file then takes only the child
// down: a crash, an exit status other than 0, or passing a limit throws RuntimeError(BadFileFormat)
// saying "the database <path> is damaged: ...", with what the child printed on standard error.
// produce reports its own failures in what it writes; an exception escaping it counts as a failure.
// The child is killed when the thread that called this ends (for the program's main thread: when the
// program ends, killed or not), so an interrupted program leaves no reader behind.
std::string readInChildProcess(const std::string& path, const std::function<void(int fd)>& produce,
                               const ChildLimits& limits = {});

// Writes all of bytes to fd, as the child does; false when the reading end is gone.
bool writeAll(int fd, const std::string& bytes);

} // namespace platform::jet
