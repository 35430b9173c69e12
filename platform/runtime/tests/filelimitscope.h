#pragma once

#include "platform/runtime/tests/namedcase.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace platform::testing {

// The sanitizers open descriptors of their own while they check (UndefinedBehaviorSanitizer a pipe for
// each look at a vtable), so under a file limit they report faults that are not there.
#ifdef BRELLIX_SANITIZE
inline constexpr bool kSanitizersNeedFiles = true;
#else
inline constexpr bool kSanitizersNeedFiles = false;
#endif

// A row of a table of loads under a file limit: with free files left to open, whether the load has
// room for everything it opens; each row leaves the loader that many descriptors more.
struct FreeFilesCase : NamedCase {
    int free;
    bool loads;
};

// From none to a few files left, where every load must name the limit, to plenty.
inline constexpr std::array<FreeFilesCase, 9> kFreeFilesCases{{{"None", 0, false},
                                                               {"One", 1, false},
                                                               {"Two", 2, false},
                                                               {"Three", 3, false},
                                                               {"Four", 4, false},
                                                               {"Five", 5, false},
                                                               {"Six", 6, false},
                                                               {"Eight", 8, false},
                                                               {"Sixtyfour", 64, true}}};

// While it lives, this process may open exactly free files more: the soft limit of open files is
// lowered to just above its highest descriptor plus free, and the unused descriptors below that are
// taken. Both are given back at the end.
class FileLimitScope {
public:
    explicit FileLimitScope(int free) {
        getrlimit(RLIMIT_NOFILE, &mSaved);
        const int highest = highestDescriptor();
        for (int fd; (fd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) >= 0;) {
            if (fd > highest) {
                close(fd);
                break;
            }
            mTaken.push_back(fd);
        }
        rlimit lowered = mSaved;
        lowered.rlim_cur = rlim_t(highest + 1 + free);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~FileLimitScope() {
        setrlimit(RLIMIT_NOFILE, &mSaved);
        for (const int fd : mTaken)
            close(fd);
    }
    FileLimitScope(const FileLimitScope&) = delete;
    FileLimitScope& operator=(const FileLimitScope&) = delete;

private:
    static int highestDescriptor() {
        int highest = STDERR_FILENO;
        DIR* folder = opendir("/proc/self/fd");
        if (!folder)
            return highest;
        const int own = dirfd(folder);
        while (const dirent* entry = readdir(folder)) {
            const int fd = std::atoi(entry->d_name);
            if (fd != own)
                highest = std::max(highest, fd);
        }
        closedir(folder);
        return highest;
    }

    rlimit mSaved{};
    std::vector<int> mTaken;
};

} // namespace platform::testing
