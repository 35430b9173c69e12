/*
 * Writes new contents to a temporary file in the target's folder and renames it over the target.
 * The file is nameless at first where O_TMPFILE works and gets its partial name only once it is
 * complete; elsewhere it has that name from the start. Both ways meet at the same rename, and a
 * failure before it removes the partial name if this call made it.
 */
#include "platform/runtime/filereplace.h"

#include "platform/runtime/filedescriptor.h"
#include "platform/runtime/partialfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads errno at the moment of the call, so cleanup that may change errno has to save and restore
// it first.
[[noreturn]] void fail(const std::string& step) {
    throw ReplaceError(step, errno);
}

void writeAll(int fd, std::span<const std::byte> bytes) {
    // write may take fewer bytes than asked, so each round goes on from done; an interrupted call
    // is repeated.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("its new contents cannot be written");
        done += static_cast<std::size_t>(n);
    }
}

// A file of the partial name left by a killed writer of the same process number is removed, once.
bool linkUnderPartialName(const std::string& self, int directory, const std::string& name,
                          const std::string& partial) {
    // Following the /proc link gives the open nameless file itself a name. linkat does not
    // overwrite, so a leftover shows as EEXIST.
    const auto link = [&] {
        return ::linkat(AT_FDCWD, self.c_str(), directory, partial.c_str(), AT_SYMLINK_FOLLOW) == 0;
    };
    if (link())
        return true;
    if (errno != EEXIST)
        return false;
    removeAbandonedPartials(directory, name);
    return link();
}

} // namespace

ReplaceError::ReplaceError(const std::string& step, int error)
    : std::runtime_error(step + ": " + std::strerror(error))
    , mStep(step)
    , mError(error) {}

void replaceFile(const std::filesystem::path& target, std::span<const std::byte> bytes, mode_t mode) {
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0)
        fail("its folder " + folder.string() + " cannot be opened");

    const std::string name = target.filename().string();
    removeAbandonedPartials(directory.get(), name);
    const std::string partial = partialNameFor(name);
    int fd = ::openat(directory.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const bool nameless = fd >= 0;
    // Held before the file gets a name, so that no later writer ever takes it for abandoned.
    if (nameless && ::flock(fd, LOCK_EX) != 0) {
        // nameless stays true here, so the named fallback below is skipped and the lock's own
        // error is reported.
        const int error = errno;
        ::close(fd);
        errno = error;
        fd = -1;
    }
    // Errors that say O_TMPFILE is not supported here; others, such as a full disk, would hit a
    // named file too.
    if (!nameless && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        fd = createLockedPartial(directory.get(), partial);
    if (fd < 0)
        fail("a temporary file cannot be made in " + folder.string());
    const FileDescriptor file(fd);
    bool named = !nameless; // the partial name is this call's own to remove
    try {
        writeAll(file.get(), bytes);
        // Set explicitly because the file is created with 0600; fchmod, unlike the mode given to
        // open, is not reduced by the umask.
        if (::fchmod(file.get(), mode) != 0)
            fail("its new contents cannot be given their permissions");
        // The contents must be on disk before the rename, or a crash could leave target leading to
        // an incomplete file.
        if (::fsync(file.get()) != 0)
            fail("its new contents cannot be flushed to the disk");
        const std::string self = "/proc/self/fd/" + std::to_string(file.get());
        if (nameless) {
            named = linkUnderPartialName(self, directory.get(), name, partial);
            if (!named)
                fail("its new contents cannot be named");
        }
        if (::renameat(directory.get(), partial.c_str(), directory.get(), target.filename().c_str()) != 0)
            fail("its new contents cannot be renamed over it");
    } catch (...) {
        const int error = errno;
        if (named)
            ::unlinkat(directory.get(), partial.c_str(), 0);
        errno = error;
        throw;
    }
    // Target already leads to the new file here, so an error from this step does not mean that the
    // old contents remain.
    if (::fsync(directory.get()) != 0)
        fail("its folder " + folder.string() + " cannot be flushed to the disk");
}

} // namespace platform
