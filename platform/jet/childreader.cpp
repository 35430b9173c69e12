#include "platform/jet/childreader.h"

#include "platform/jet/stderrcapture.h"
#include "platform/runtime/runtimeerror.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::jet {
namespace {

using Clock = std::chrono::steady_clock;
// How often the child's memory is looked at while it is silent.
constexpr int checkMilliseconds = 20;

[[noreturn]] void damaged(const std::string& path, const std::string& why) {
    throw RuntimeError(ErrorKind::BadFileFormat, "the database " + path + " is damaged: " + why);
}

// The child dies of its own faults with the default action instead of running the parent's handlers
// (a fuzzer's or a sanitizer's crash report would speak about the parent).
void restoreDefaultFaultHandlers() {
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGPIPE})
        std::signal(signal, SIG_DFL);
}

[[noreturn]] void runChild(int fd, std::FILE* chatter, const std::function<void(int)>& produce) {
    restoreDefaultFaultHandlers();
    if (chatter)
        dup2(fileno(chatter), STDERR_FILENO);
    int status = 0;
    try {
        produce(fd);
    } catch (...) {
        status = 3;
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

std::string describeEnd(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return "reading it crashed the database library (signal " + std::to_string(signal) + ", " +
               strsignal(signal) + ")";
    }
    return "its reader stopped with status " + std::to_string(WEXITSTATUS(status));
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

std::string megabytes(std::size_t bytes) {
    return std::to_string(bytes >> 20) + " MB";
}

// Closes the file that held the child's standard error.
struct ChatterFile {
    std::FILE* file = std::tmpfile();
    ~ChatterFile() {
        if (file)
            std::fclose(file);
    }
};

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

std::string readInChildProcess(const std::string& path, const std::function<void(int fd)>& produce,
                               const ChildLimits& limits) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw RuntimeError(ErrorKind::BadFileFormat, "the database " + path + " cannot be read: no pipe (" +
                                                         std::strerror(errno) + ")");
    // What the child prints (mdbtools' warnings, its last words before a crash) is kept off the
    // terminal and goes into the error instead.
    const ChatterFile chatter;
    std::fflush(stderr);
    // The child starts with the parent's pages; only what it takes beyond them counts.
    const std::size_t memoryLimit = residentBytes(getpid()) + limits.memoryBytes;
    const pid_t pid = fork();
    if (pid < 0) {
        const int error = errno;
        close(fds[0]);
        close(fds[1]);
        throw RuntimeError(ErrorKind::BadFileFormat, "the database " + path +
                                                         " cannot be read: no process (" +
                                                         std::strerror(error) + ")");
    }
    if (pid == 0) {
        close(fds[0]);
        runChild(fds[1], chatter.file, produce);
    }
    close(fds[1]);

    std::string output;
    std::string failure;
    char buffer[1 << 16];
    Clock::time_point lastProgress = Clock::now();
    for (;;) {
        pollfd readable{fds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, checkMilliseconds);
        if (ready < 0 && errno != EINTR) {
            failure = std::string("its reader cannot be heard (") + std::strerror(errno) + ")";
            break;
        }
        if (ready > 0) {
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            output.append(buffer, static_cast<std::size_t>(n));
            lastProgress = Clock::now();
            if (output.size() > limits.memoryBytes) {
                failure = "reading it did not come to an end (more than " + megabytes(limits.memoryBytes) +
                          " of rows)";
                break;
            }
        }
        if (residentBytes(pid) > memoryLimit) {
            failure = "reading it took more than " + megabytes(limits.memoryBytes) + " of memory";
            break;
        }
        if (Clock::now() - lastProgress > limits.quiet) {
            failure = "reading it did not finish (no progress for " +
                      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limits.quiet).count()) +
                      " seconds)";
            break;
        }
    }
    close(fds[0]);
    if (failure.empty()) {
        const int status = waitFor(pid);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return output;
        failure = describeEnd(status);
    } else {
        kill(pid, SIGKILL);
        waitFor(pid);
    }
    damaged(path, withLibraryDetail(failure, contentsOf(chatter.file)));
}

} // namespace platform::jet
