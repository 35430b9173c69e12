#include "platform/runtime/partialfile.h"

#include "platform/runtime/filedescriptor.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::string prefixFor(const std::string& name) {
    return "." + name + ".partial-";
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes partial when it is a regular file nobody holds. The name is checked again while the lock is
// held, so that a writer that made a new file of that name in between keeps it.
bool removeIfAbandoned(int directory, const std::string& partial) {
    const FileDescriptor file(
        ::openat(directory, partial.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return false;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    struct stat named {};
    if (::fstatat(directory, partial.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(opened, named))
        return false;
    return ::unlinkat(directory, partial.c_str(), 0) == 0;
}

} // namespace

std::string partialNameFor(const std::string& name) {
    return prefixFor(name) + std::to_string(::getpid());
}

int createLockedPartial(int directory, const std::string& partial) {
    // A remover may take the new file for abandoned between its creation and its lock; then the name
    // no longer leads to it, and it is made again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::openat(directory, partial.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) {
            if (!removeIfAbandoned(directory, partial)) {
                errno = EEXIST; // held by a writer at work, not to be told as the remover's reason
                return -1;
            }
            fd = ::openat(directory, partial.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        }
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 &&
            ::fstatat(directory, partial.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(opened, named))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

void removeAbandonedPartials(int directory, const std::string& name) {
    const int listed = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR* folder = ::fdopendir(listed);
    if (!folder) {
        ::close(listed);
        return;
    }
    const std::string prefix = prefixFor(name);
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view entryName = entry->d_name;
        if (entryName.size() > prefix.size() && entryName.substr(0, prefix.size()) == prefix &&
            entryName.substr(prefix.size()).find_first_not_of("0123456789") == std::string_view::npos)
            found.emplace_back(entryName);
    }
    ::closedir(folder);
    for (const std::string& partial : found)
        removeIfAbandoned(directory, partial);
}

} // namespace platform
