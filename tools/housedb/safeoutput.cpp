#include "tools/housedb/safeoutput.h"

#include "platform/runtime/filereplace.h"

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

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    const mode_t mode = replacing ? (old.st_mode & 07777) : newFileMode();
    try {
        platform::replaceFile(target, std::as_bytes(std::span(bytes)), mode);
    } catch (const platform::ReplaceError& e) {
        fail(target, e.what());
    }
}

} // namespace housedb
