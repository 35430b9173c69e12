#include "platform/runtime/filereplace.h"

#include "platform/runtime/filedescriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

[[noreturn]] void fail(const std::string& step) {
    throw ReplaceError(step, errno);
}

void writeAll(int fd, std::span<const std::byte> bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("its new contents cannot be written");
        done += static_cast<std::size_t>(n);
    }
}

// The hidden name carries this process's number, so a file already there was left by an earlier
// process of the same number that was killed: it is removed, once, rather than failing every later
// run. make returns false with errno set when it fails.
template <class Make> bool makeUnderPartialName(int directory, const std::string& partial, Make make) {
    if (make())
        return true;
    return errno == EEXIST && ::unlinkat(directory, partial.c_str(), 0) == 0 && make();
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

    const std::string partial = "." + target.filename().string() + ".partial-" + std::to_string(::getpid());
    int fd = ::openat(directory.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const bool nameless = fd >= 0;
    if (!nameless && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        makeUnderPartialName(directory.get(), partial, [&] {
            fd = ::openat(directory.get(), partial.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
            return fd >= 0;
        });
    if (fd < 0)
        fail("a temporary file cannot be made in " + folder.string());
    const FileDescriptor file(fd);
    try {
        writeAll(file.get(), bytes);
        if (::fchmod(file.get(), mode) != 0)
            fail("its new contents cannot be given their permissions");
        if (::fsync(file.get()) != 0)
            fail("its new contents cannot be flushed to the disk");
        const std::string self = "/proc/self/fd/" + std::to_string(file.get());
        if (nameless && !makeUnderPartialName(directory.get(), partial, [&] {
                return ::linkat(AT_FDCWD, self.c_str(), directory.get(), partial.c_str(),
                                AT_SYMLINK_FOLLOW) == 0;
            }))
            fail("its new contents cannot be named");
        if (::renameat(directory.get(), partial.c_str(), directory.get(), target.filename().c_str()) != 0)
            fail("its new contents cannot be renamed over it");
    } catch (...) {
        const int error = errno;
        ::unlinkat(directory.get(), partial.c_str(), 0);
        errno = error;
        throw;
    }
    if (::fsync(directory.get()) != 0)
        fail("its folder " + folder.string() + " cannot be flushed to the disk");
}

} // namespace platform
