/*
 * Checks where output may go and then replaces the file there. replaceOutput repeats none of the
 * checks and would rename over a symbolic link itself, so it should be given the path that
 * checkedOutput returns.
 */
#include "platform/runtime/outputfile.h"

#include "platform/runtime/filereplace.h"
#include "platform/runtime/regularfile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const fs::path& file, const std::string& what) {
    throw OutputError("cannot write " + file.string() + ": " + what);
}

// The umask can be read only by setting it, so it is put back at once. A mask of 022 gives 0644.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

fs::path checkedOutput(const fs::path& out, const fs::path& input, const std::string& kind) {
    struct stat link {};
    // lstat looks at out itself: ENOENT here means a new file, while a dangling link passes and
    // fails only at the stat below.
    if (::lstat(out.c_str(), &link) != 0) {
        if (errno == ENOENT)
            return out;
        fail(out, std::strerror(errno));
    }
    struct stat target {};
    if (::stat(out.c_str(), &target) != 0) {
        const int error = errno;
        if (error == ENOENT && S_ISLNK(link.st_mode))
            fail(out,
                 "it is a symbolic link to " + fs::read_symlink(out).string() + ", which does not exist");
        fail(out, "it " + describeFileProblem(problemOfError(error), error));
    }
    if (const FileProblem problem = problemOfMode(target.st_mode); problem != FileProblem::None)
        fail(out, "it " + describeFileProblem(problem, 0) + "; name a new or an existing " + kind +
                      " as the output");
    struct stat in {};
    if (!input.empty() && ::stat(input.c_str(), &in) == 0 && in.st_dev == target.st_dev &&
        in.st_ino == target.st_ino)
        fail(out, "it is the input file " + input.string() + " itself; name another file as the output");
    // The link is resolved so that the later rename replaces the file it leads to and leaves the
    // link in place.
    return S_ISLNK(link.st_mode) ? fs::canonical(out) : out;
}

void replaceOutput(const fs::path& target, std::span<const std::byte> bytes) {
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    // The replacement is a new file, so the old permissions are carried over; the mask drops the
    // file type bits.
    const mode_t mode = replacing ? (old.st_mode & 07777) : newFileMode();
    try {
        replaceFile(target, bytes, mode);
    } catch (const ReplaceError& e) {
        fail(target, e.what());
    }
}

} // namespace platform
