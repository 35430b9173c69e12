/*
 * Opens a path for reading only if it names a regular file, and otherwise keeps the reason why
 * not. The constructor does the work in the order stat, open, fstat, and turns a failed call or an
 * unsuitable mode into a FileProblem with the errno, if any, beside it. describeProblem later puts
 * that stored pair into words. Whenever the constructor leaves a problem other than None, mFd is
 * -1.
 */
#include "platform/runtime/regularfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileProblem problemOfMode(mode_t mode) {
    if (S_ISREG(mode))
        return FileProblem::None;
    if (S_ISDIR(mode))
        return FileProblem::Directory;
    if (S_ISFIFO(mode))
        return FileProblem::NamedPipe;
    if (S_ISSOCK(mode))
        return FileProblem::Socket;
    // Character and block devices arrive here, as does any mode that none of the tests above
    // matched.
    return FileProblem::Device;
}

FileProblem problemOfError(int error) {
    switch (error) {
    case ENOENT:
    // ENOTDIR means that a part of the path before the last is not a folder, so nothing can exist
    // under that name.
    case ENOTDIR:
        return FileProblem::Missing;
    case ELOOP:
        return FileProblem::SymlinkLoop;
    case ENAMETOOLONG:
        return FileProblem::NameTooLong;
    default:
        return FileProblem::Unreadable;
    }
}

std::string describeFileProblem(FileProblem problem, int error) {
    switch (problem) {
    case FileProblem::None:
        return {};
    case FileProblem::Missing:
        return "does not exist";
    case FileProblem::Directory:
        return "is a directory, not a file";
    case FileProblem::NamedPipe:
        return "is a named pipe, not a file";
    case FileProblem::Device:
        return "is a device, not a file";
    case FileProblem::Socket:
        return "is a socket, not a file";
    case FileProblem::SymlinkLoop:
        return "is a symbolic link that leads round in a loop (" + std::string(std::strerror(error)) + ")";
    case FileProblem::NameTooLong:
        return "cannot be opened: its name is longer than the system allows (" +
               std::string(std::strerror(error)) + ")";
    case FileProblem::Unreadable:
        break;
    }
    // Reached for Unreadable, the one case that breaks out of the switch, so the system's own
    // words give the reason.
    return "cannot be read: " + std::string(std::strerror(error));
}

RegularFile::RegularFile(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        // errno is saved at once, since later calls may overwrite it.
        mError = errno;
        mProblem = problemOfError(mError);
        return;
    }
    mProblem = problemOfMode(status.st_mode);
    if (mProblem != FileProblem::None)
        return;
    // O_NONBLOCK: should a named pipe have taken the file's place since stat, open returns at once.
    mFd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (mFd < 0) {
        mError = errno;
        mProblem = problemOfError(mError);
        return;
    }
    // The assignment runs only when fstat succeeded. If mProblem is still None inside the block,
    // it was fstat itself that failed.
    if (fstat(mFd, &status) != 0 || (mProblem = problemOfMode(status.st_mode)) != FileProblem::None) {
        if (mProblem == FileProblem::None) {
            // Read before close below, which can change errno.
            mError = errno;
            mProblem = FileProblem::Unreadable;
        }
        close(mFd);
        mFd = -1;
        return;
    }
    // Reads of a regular file never block; the flag is cleared only so that whoever takes the
    // descriptor over gets an ordinary one.
    fcntl(mFd, F_SETFL, fcntl(mFd, F_GETFL) & ~O_NONBLOCK);
}

RegularFile::~RegularFile() {
    if (mFd >= 0)
        close(mFd);
}

int RegularFile::release() {
    const int fd = mFd;
    // With -1 stored, the destructor leaves the descriptor alone and a second release returns -1.
    mFd = -1;
    return fd;
}

std::string RegularFile::describeProblem() const {
    return describeFileProblem(mProblem, mError);
}

} // namespace platform
