/*
 * Recognises errors that mean too many open files, words them for the user, and tests by trial
 * whether a number of further files can be opened.
 */
#include "platform/runtime/filelimit.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace platform {

bool isFileLimit(int error) {
    return error == EMFILE || error == ENFILE;
}

std::string describeFileLimit(int error) {
    const std::string reason = std::strerror(error);
    if (error == ENFILE)
        return reason + "; close some programs and start this one again";
    rlimit limit{};
    // The soft limit is what open enforces; it is named only when it can be read and is finite.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return reason + "; raise the limit of open files (ulimit -n) and start the program again";
    return reason + " (this program may have at most " + std::to_string(limit.rlim_cur) +
           " files open at once); raise the limit with ulimit -n and start it again";
}

// Holds all the descriptors at once, since opening them in turn would prove nothing about count.
// They are closed again, so nothing stays reserved for the caller.
bool canOpenFiles(int count) {
    std::vector<int> opened;
    bool can = true;
    for (int i = 0; i < count && can; ++i) {
        const int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        can = fd >= 0;
        if (can)
            opened.push_back(fd);
    }
    // Saved because close may overwrite the errno of the failed open.
    const int error = errno;
    for (const int fd : opened)
        ::close(fd);
    errno = error;
    return can;
}

} // namespace platform
