/*
 * Screens a database file before mdbtools opens it. The record set's source calls the check in the
 * parent process, ahead of starting the child that reads rows. It goes from cheap to specific:
 * whether the file opens, its leading signature, its version byte, then its size. The first
 * failure throws, and a normal return means each test passed.
 */
#include "platform/jet/jetfile.h"

#include "platform/runtime/filelimit.h"
#include "platform/runtime/regularfile.h"
#include "platform/runtime/runtimeerror.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::jet {
namespace {

// The explicit length is needed because the text starts with a zero byte, where a plain C string
// would end.
constexpr std::string_view jetSignature("\0\1\0\0Standard Jet DB\0", 20);
constexpr std::string_view aceSignature("\0\1\0\0Standard ACE DB\0", 20);
constexpr size_t versionOffset = 0x14;

[[noreturn]] void badFormat(const std::string& path, const std::string& what) {
    throw RuntimeError(ErrorKind::BadFileFormat, "the database " + path + " " + what);
}

} // namespace

void checkJetFile(const std::string& path) {
    const RegularFile file(path);
    if (file.problem() == FileProblem::Missing)
        throw RuntimeError(ErrorKind::FileNotFound, "could not find the database file " + path);
    // Tested before the general case below, so that running out of file descriptors isn't reported
    // as a missing file.
    if (!file.isOpen() && isFileLimit(file.error()))
        throw RuntimeError(ErrorKind::TooManyFiles,
                           "the database " + path + " cannot be opened: " + describeFileLimit(file.error()));
    if (!file.isOpen())
        throw RuntimeError(ErrorKind::FileNotFound, "the database " + path + " " + file.describeProblem());

    std::array<char, 0x800> header{};
    std::size_t got = 0;
    // A read may return fewer bytes than asked for, so it repeats until the buffer is full or the
    // file ends.
    while (got < header.size()) {
        const ssize_t n = read(file.fd(), header.data() + got, header.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw RuntimeError(ErrorKind::FileNotFound,
                               "the database " + path + " cannot be read: " + std::strerror(errno));
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    const std::string_view start(header.data(), got);

    if (start.substr(0, aceSignature.size()) == aceSignature)
        badFormat(path, "is an Access 2007 or later (ACCDB) file, which the Jet 4.0 provider cannot open");
    if (start.substr(0, jetSignature.size()) != jetSignature)
        badFormat(path, "is not a Jet database (Microsoft Access .mdb file)");
    // A file ending right after the 20-byte signature gets 0xff and is refused as version 255.
    const auto version =
        static_cast<unsigned char>(start.size() > versionOffset ? start[versionOffset] : 0xff);
    if (version > 1)
        badFormat(path, "has the unknown Jet version " + std::to_string(version) +
                            "; the Jet 4.0 provider opens Jet 3 and Jet 4 files only");
    // Page 2 holds the table catalog's definition; a file shorter than three pages cannot have one.
    const uintmax_t pageSize = version == 0 ? 2048 : 4096;
    // The minimum is 6144 bytes for version 0 and 12288 for version 1.
    struct stat status {};
    if (fstat(file.fd(), &status) != 0 || static_cast<uintmax_t>(status.st_size) < 3 * pageSize)
        badFormat(path, "is damaged: it is too short to hold a table catalog");
}

} // namespace platform::jet
