/*
 * Runs a program under GNU time, measuring the time to its first line of output and its peak
 * memory. startProgram prepares the arguments and environment, spawns the process with its output
 * on a pipe, reads that pipe to its end and waits for the exit. Only then does it read the peak,
 * which GNU time writes after the program has ended.
 */
#include "bench/programstart.h"

#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace brellix::bench {

namespace {

constexpr const char* kTime = "/usr/bin/time";

std::vector<std::string> environmentWith(const std::vector<std::string>& settings) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        // The name keeps its "=", so a setting "AB=1" replaces "AB=0" but leaves "ABC=0" alone.
        const std::string_view name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& setting : settings)
            replaced |= setting.starts_with(name);
        if (!replaced)
            environment.emplace_back(text);
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    return environment;
}

// The pointers borrow the strings' buffers, so the vector must stay alive and unchanged until the
// spawn.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ProgramStart startProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& settings) {
    // The peak comes from GNU time, whose child is forked from a small process: the kernel's own
    // count for a child of ours would start from this large process, which the child shares until
    // it replaces its program.
    const QTemporaryDir scratch;
    const std::string peakFile = scratch.filePath(QStringLiteral("peak")).toStdString();
    std::vector<std::string> argv{kTime, "-f", "%M", "-o", peakFile, program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = environmentWith(settings);
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> environmentPointers = pointersTo(environment);

    int out[2];
    // Close-on-exec keeps both pipe ends out of the new program; the copy made on its standard
    // output stays open.
    if (pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // Taken before the spawn, so process creation and GNU time's own start count too.
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed =
        posix_spawn(&pid, kTime, &actions, nullptr, argvPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end, the read loop would never see the end of the output.
    close(out[1]);
    if (failed) {
        close(out[0]);
        throw std::runtime_error(std::string("cannot start ") + kTime + ": " + std::strerror(failed));
    }

    ProgramStart result;
    char c = 0;
    bool lineDone = false;
    for (ssize_t got; (got = read(out[0], &c, 1)) != 0;) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Later output is read and dropped, so the program cannot block on a full pipe.
        if (lineDone)
            continue;
        if (c == '\n') {
            lineDone = true;
            result.secondsToShown =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        } else {
            result.firstLine += c;
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 means that GNU time itself did not exit normally.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Its last line; a program that failed has "Command exited with non-zero status" before it.
    std::ifstream peak(peakFile);
    std::string line, last;
    while (std::getline(peak, line))
        if (!line.empty())
            last = line;
    // Only digits reach stod, so a message in place of the number throws here.
    if (last.empty() || last.find_first_not_of("0123456789") != std::string::npos)
        throw std::runtime_error("GNU time gave no peak memory for " + program);
    // For example, 51200 becomes 50.
    result.peakResidentMB = std::stod(last) / 1024.0; // kilobytes
    return result;
}

} // namespace brellix::bench
