#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace platform {

// What a child that works on outside input may take before it counts as stuck in it.
struct ChildLimits {
    // The longest silence: no byte written, no end.
    std::chrono::milliseconds quiet = std::chrono::seconds(30);
    // The most memory the child may take beyond what it shares with the parent at the start (its
    // resident memory, watched by the parent, and its address space, held by the kernel from before
    // the child does anything), and the most bytes it may hand back.
    std::size_t memoryBytes = std::size_t{1} << 30;
};

// How a child ended, and what it wrote.
struct ChildOutcome {
    enum class End {
        Finished,      // exit status 0
        Crashed,       // detail: the signal
        Failed,        // detail: the exit status other than 0
        OutOfMemory,   // past limits.memoryBytes
        TooMuchOutput, // wrote more than limits.memoryBytes
        Silent,        // nothing for limits.quiet
        Unheard,       // detail: errno of reading what it wrote
        NoPipe,        // not started; detail: errno
        NoProcess      // not started; detail: errno
    };
    End end = End::Finished;
    int detail = 0;
    std::string output;
    // What the child printed on standard error (a library's warnings, its last words before a crash).
    std::string chatter;
};

class RunningChild;

// Starts produce in a child process, as runInChildProcess does, and returns at once: the caller does
// other work while the child runs, then calls finish(). Until then the child is held to its address
// space by the kernel, but its memory and silence are watched only from finish() on, and a child that
// writes more than a pipe holds waits there.
RunningChild startChildProcess(const std::function<void(int fd)>& produce, const ChildLimits& limits = {});

// A child started by startChildProcess. Destroyed before finish(), it kills the child and waits for
// its end, so that none is left behind.
class RunningChild {
public:
    RunningChild(RunningChild&& other) noexcept;
    RunningChild& operator=(RunningChild&&) = delete;
    ~RunningChild();

    // Reads what the child writes until it ends, then returns every byte and how it ended, as
    // runInChildProcess does (its silence counted from this call). Once. expectedBytes: room made for
    // the output before the first byte, so that a large output is not copied at every doubling.
    ChildOutcome finish(std::size_t expectedBytes = 0);

private:
    friend RunningChild startChildProcess(const std::function<void(int fd)>& produce,
                                          const ChildLimits& limits);
    RunningChild() = default;

    ChildOutcome mOutcome; // how it failed to start, until finish()
    ChildLimits mLimits;
    int mPid = -1;
    int mRead = -1;
    std::FILE* mChatter = nullptr;
    std::size_t mMemoryLimit = 0;
};

// Runs produce in a child process and returns every byte it wrote to the descriptor it was given, and
// how it ended. A library that crashes, hangs or runs away with memory on hostile input then takes only
// the child down. An exception escaping produce counts as a failure. The child is killed when the
// thread that called this ends (for the program's main thread: when the program ends, killed or not),
// so an interrupted program leaves no child behind.
ChildOutcome runInChildProcess(const std::function<void(int fd)>& produce, const ChildLimits& limits = {},
                               std::size_t expectedBytes = 0);

// Writes all of bytes to fd, as the child does; false when the reading end is gone.
bool writeAll(int fd, const std::string& bytes);

} // namespace platform
