#pragma once

#include <string>
#include <sys/types.h>

namespace platform {

// What a path names once symbolic links are followed, when it is not a readable regular file.
enum class FileProblem {
    None,
    Missing, // nothing there, or a symbolic link to nothing
    Directory,
    NamedPipe,
    Device,
    Socket,
    SymlinkLoop, // symbolic links that lead round in a loop
    NameTooLong,
    Unreadable // there, but open() refused it (no permission, for instance)
};

// The problem of a file of this mode (from stat, which follows links), None for a regular file; and
// the problem that an errno of stat or open stands for.
FileProblem problemOfMode(mode_t mode);
FileProblem problemOfError(int error);
// The words that follow a path's name in a message about problem, e.g. "is a named pipe, not a file";
// error is the errno that came with it. Empty for None.
std::string describeFileProblem(FileProblem problem, int error);

// A file opened for reading only when the path names a regular file. Anything else is refused before
// it is opened: opening a named pipe waits for a writer for ever, and opening a device may touch
// hardware. The kind is checked again on the opened descriptor, so a file swapped meanwhile is refused
// too.
class RegularFile {
public:
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return mFd >= 0; }
    // The descriptor (O_CLOEXEC), -1 unless open; it stays this object's to close.
    int fd() const { return mFd; }
    // Hands the descriptor over to the caller, who closes it.
    int release();

    FileProblem problem() const { return mProblem; }
    // The errno that came with the problem, 0 when there is none or the kind of file is the problem.
    int error() const { return mError; }
    // What the path is instead of a readable file, as the words that follow its name in a message:
    // "is a named pipe, not a file". Empty when open.
    std::string describeProblem() const;

private:
    int mFd = -1;
    FileProblem mProblem = FileProblem::None;
    int mError = 0;
};

} // namespace platform
