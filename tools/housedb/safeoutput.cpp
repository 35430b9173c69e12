#include "tools/housedb/safeoutput.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace housedb {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const fs::path& file, const std::string& what) {
    throw OutputError("cannot write " + file.string() + ": " + what);
}

std::string kindOf(mode_t mode) {
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISSOCK(mode))
        return "a socket";
    return "something else";
}

// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : mFd(fd) {}
    ~Descriptor() {
        if (mFd >= 0)
            ::close(mFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return mFd; }

private:
    int mFd;
};

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void writeAll(int fd, const std::vector<std::uint8_t>& bytes, const fs::path& target) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(target, std::strerror(errno));
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        fail(target, std::strerror(errno));
}

} // namespace

fs::path checkedOutput(const fs::path& out, const fs::path& input) {
    struct stat link {};
    if (::lstat(out.c_str(), &link) != 0) {
        if (errno == ENOENT)
            return out;
        fail(out, std::strerror(errno));
    }
    struct stat target {};
    if (::stat(out.c_str(), &target) != 0)
        fail(out, "it is a symbolic link to " + fs::read_symlink(out).string() + ", which does not exist");
    if (!S_ISREG(target.st_mode))
        fail(out, "it is " + kindOf(target.st_mode) +
                      ", not a regular file; name a new or an existing .mdb file as the output");
    struct stat in {};
    if (::stat(input.c_str(), &in) == 0 && in.st_dev == target.st_dev && in.st_ino == target.st_ino)
        fail(out, "it is the input file " + input.string() + " itself; name another file as the output");
    return S_ISLNK(link.st_mode) ? fs::canonical(out) : out;
}

void replaceFile(const fs::path& target, const std::vector<std::uint8_t>& bytes) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        fail(target, "its folder " + folder.string() + " cannot be opened: " + std::strerror(errno));
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    const mode_t mode = replacing ? (old.st_mode & 07777) : newFileMode();

    const std::string partial = "." + target.filename().string() + ".partial-" + std::to_string(::getpid());
    // A file without a name vanishes by itself if the program dies before it is complete; where the
    // file system cannot make one, a hidden name stands in, removed on every failure we see.
    int fd = ::openat(dir.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const bool nameless = fd >= 0;
    if (!nameless && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        fd = ::openat(dir.get(), partial.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(target, "no temporary file can be made in " + folder.string() + ": " + std::strerror(errno));
    const Descriptor file(fd);
    try {
        writeAll(file.get(), bytes, target);
        if (::fchmod(file.get(), mode) != 0)
            fail(target, std::strerror(errno));
        const std::string self = "/proc/self/fd/" + std::to_string(file.get());
        if (nameless && ::linkat(AT_FDCWD, self.c_str(), dir.get(), partial.c_str(), AT_SYMLINK_FOLLOW) != 0)
            fail(target, std::strerror(errno));
        if (::renameat(dir.get(), partial.c_str(), dir.get(), target.filename().c_str()) != 0)
            fail(target, std::strerror(errno));
    } catch (...) {
        ::unlinkat(dir.get(), partial.c_str(), 0);
        throw;
    }
    if (::fsync(dir.get()) != 0)
        fail(target, "the folder " + folder.string() + " cannot be synced: " + std::strerror(errno));
}

} // namespace housedb
