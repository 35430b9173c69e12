#include "platform/runtime/childprocess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define BRELLIX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRELLIX_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef BRELLIX_ADDRESS_SANITIZER
#define BRELLIX_ADDRESS_SANITIZER 0
#endif

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
// How often the child's memory is looked at while it is silent.
constexpr int checkMilliseconds = 20;
// The child's exit status when an exception escaped produce, and when it ran out of the address space
// it was given.
constexpr int exceptionStatus = 3;
constexpr int outOfMemoryStatus = 4;

// The child's own size and ceiling. Set once in the child before it reads anything, read by its fault
// handlers.
std::size_t sAddressSpaceLimit = 0;
std::size_t sMemoryAllowed = 0;
std::size_t sPageSize = 0;

// The address space of this process in bytes, read with calls that are safe in a signal handler;
// 0 when it cannot be read.
std::size_t addressSpaceBytes() {
    const int statm = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (statm < 0)
        return 0;
    char text[64];
    const ssize_t n = read(statm, text, sizeof text);
    close(statm);
    std::size_t pages = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        pages = pages * 10 + static_cast<std::size_t>(text[i] - '0');
    return pages * sPageSize;
}

// Whether a failure came from the ceiling: less than half of what the child was allowed is left. An
// allocation refused at the ceiling ends in an exception, an abort or a crash in the library.
bool nearAddressSpaceLimit() {
    const std::size_t used = addressSpaceBytes();
    return sAddressSpaceLimit != 0 && used != 0 && used + sMemoryAllowed / 2 >= sAddressSpaceLimit;
}

// The kernel refuses the child any address space beyond what it has now and memoryBytes, whether or
// not the parent is still there to watch it. Not under the address sanitizer: its allocator reserves
// its space up front, so the ceiling would not hold, and it needs more memory to report a refusal
// than the ceiling leaves (it then hangs); the parent's watch of the resident memory remains.
void limitAddressSpace(std::size_t memoryBytes) {
    if (BRELLIX_ADDRESS_SANITIZER)
        return;
    sPageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t now = addressSpaceBytes();
    rlimit limit{};
    if (now == 0 || getrlimit(RLIMIT_AS, &limit) != 0)
        return;
    const rlim_t wanted = static_cast<rlim_t>(now + memoryBytes);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= wanted)
        return;
    limit.rlim_cur = wanted;
    if (setrlimit(RLIMIT_AS, &limit) == 0) {
        sAddressSpaceLimit = now + memoryBytes;
        sMemoryAllowed = memoryBytes;
    }
}

void onFatalSignal(int signal) {
    if (nearAddressSpaceLimit())
        _exit(outOfMemoryStatus);
    // Blocked while this handler runs, the signal ends the child with its default action on return.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// The child dies of its own faults instead of running the parent's handlers (a fuzzer's or a
// sanitizer's crash report would speak about the parent); a fault at the memory ceiling is told apart.
void installChildFaultHandlers() {
    static char alternateStack[1 << 16];
    const stack_t stack{alternateStack, 0, sizeof alternateStack};
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP})
        sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_DFL);
}

[[noreturn]] void runChild(int fd, std::FILE* chatter, pid_t parent, const ChildLimits& limits,
                           const std::function<void(int)>& produce) {
    // The child ends with the process that waits for it; a parent already gone before the request took
    // effect is seen here.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(1);
    limitAddressSpace(limits.memoryBytes);
    installChildFaultHandlers();
    if (chatter)
        dup2(fileno(chatter), STDERR_FILENO);
    int status = 0;
    try {
        produce(fd);
    } catch (const std::bad_alloc&) {
        status = nearAddressSpaceLimit() ? outOfMemoryStatus : exceptionStatus;
    } catch (...) {
        status = exceptionStatus;
    }
    close(fd);
    // _exit: the parent's atexit handlers and static destructors are not the child's to run.
    _exit(status);
}

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string contentsOf(std::FILE* file) {
    std::string text;
    if (!file)
        return text;
    std::rewind(file);
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, n);
    return text;
}

// The resident memory of a process, from /proc; 0 when it cannot be read.
std::size_t residentBytes(pid_t pid) {
    std::FILE* statm = std::fopen(("/proc/" + std::to_string(pid) + "/statm").c_str(), "r");
    if (!statm)
        return 0;
    unsigned long size = 0;
    unsigned long resident = 0;
    const bool read = std::fscanf(statm, "%lu %lu", &size, &resident) == 2;
    std::fclose(statm);
    return read ? resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

} // namespace

bool writeAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

RunningChild startChildProcess(const std::function<void(int fd)>& produce, const ChildLimits& limits) {
    RunningChild child;
    child.mLimits = limits;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        child.mOutcome.end = ChildOutcome::End::NoPipe;
        child.mOutcome.detail = errno;
        return child;
    }
    // What the child prints is kept off the terminal and goes into the outcome instead.
    child.mChatter = std::tmpfile();
    std::fflush(stderr);
    // The child starts with the parent's pages; only what it takes beyond them counts.
    child.mMemoryLimit = residentBytes(getpid()) + limits.memoryBytes;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        child.mOutcome.end = ChildOutcome::End::NoProcess;
        child.mOutcome.detail = errno;
        close(fds[0]);
        close(fds[1]);
        return child;
    }
    if (pid == 0) {
        close(fds[0]);
        runChild(fds[1], child.mChatter, parent, limits, produce);
    }
    close(fds[1]);
    child.mPid = pid;
    child.mRead = fds[0];
    return child;
}

RunningChild::RunningChild(RunningChild&& other) noexcept
    : mOutcome(std::move(other.mOutcome))
    , mLimits(other.mLimits)
    , mPid(std::exchange(other.mPid, -1))
    , mRead(std::exchange(other.mRead, -1))
    , mChatter(std::exchange(other.mChatter, nullptr))
    , mMemoryLimit(other.mMemoryLimit) {}

RunningChild::~RunningChild() {
    if (mRead >= 0)
        close(mRead);
    if (mPid > 0) {
        kill(mPid, SIGKILL);
        waitFor(mPid);
    }
    if (mChatter)
        std::fclose(mChatter);
}

ChildOutcome RunningChild::finish(std::size_t expectedBytes) {
    if (mPid <= 0)
        return std::move(mOutcome);
    ChildOutcome& outcome = mOutcome;
    const pid_t pid = std::exchange(mPid, -1);
    const int readEnd = std::exchange(mRead, -1);
    std::string& output = outcome.output;
    // Room not written takes no memory: only what the child writes is touched. Room refused is no
    // failure; the output then grows as it comes.
    try {
        output.reserve(std::min(expectedBytes, mLimits.memoryBytes));
    } catch (const std::bad_alloc&) {
    }
    bool stopped = true;
    char buffer[1 << 16];
    Clock::time_point lastProgress = Clock::now();
    for (;;) {
        pollfd readable{readEnd, POLLIN, 0};
        const int ready = poll(&readable, 1, checkMilliseconds);
        if (ready < 0 && errno != EINTR) {
            outcome.end = ChildOutcome::End::Unheard;
            outcome.detail = errno;
            break;
        }
        if (ready > 0) {
            const ssize_t n = read(readEnd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                stopped = false;
                break;
            }
            output.append(buffer, static_cast<std::size_t>(n));
            lastProgress = Clock::now();
            if (output.size() > mLimits.memoryBytes) {
                outcome.end = ChildOutcome::End::TooMuchOutput;
                break;
            }
        }
        if (residentBytes(pid) > mMemoryLimit) {
            outcome.end = ChildOutcome::End::OutOfMemory;
            break;
        }
        if (Clock::now() - lastProgress > mLimits.quiet) {
            outcome.end = ChildOutcome::End::Silent;
            break;
        }
    }
    close(readEnd);
    if (stopped) {
        kill(pid, SIGKILL);
        waitFor(pid);
    } else {
        const int status = waitFor(pid);
        if (WIFSIGNALED(status)) {
            outcome.end = ChildOutcome::End::Crashed;
            outcome.detail = WTERMSIG(status);
        } else if (WEXITSTATUS(status) == outOfMemoryStatus) {
            outcome.end = ChildOutcome::End::OutOfMemory;
        } else if (WEXITSTATUS(status) != 0) {
            outcome.end = ChildOutcome::End::Failed;
            outcome.detail = WEXITSTATUS(status);
        }
    }
    outcome.chatter = contentsOf(mChatter);
    return std::move(outcome);
}

ChildOutcome runInChildProcess(const std::function<void(int fd)>& produce, const ChildLimits& limits,
                               std::size_t expectedBytes) {
    return startChildProcess(produce, limits).finish(expectedBytes);
}

} // namespace platform
