#include "platform/com/registryfile.h"

#include "platform/com/componenttrust.h"
#include "platform/runtime/filedescriptor.h"
#include "platform/runtime/filereplace.h"
#include "platform/runtime/runtimeerror.h"

#include <QJsonDocument>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform::com {

namespace {

[[noreturn]] void cannotWrite(const std::filesystem::path& file, const std::string& what, int error) {
    throw RuntimeError(ErrorKind::FileNotFound, "Cannot write the component registry " + file.string() +
                                                    ": " + what + ": " + std::strerror(error));
}

[[noreturn]] void cannotRead(const std::filesystem::path& file, const std::string& why) {
    throw RuntimeError(ErrorKind::FileNotFound,
                       "The component registry " + file.string() + " cannot be read: " + why);
}

// mkdir -p with mode 0700 for what it makes, as the base-directory rules ask of a data folder.
void makeFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
    if (folder.empty() || folder == folder.root_path())
        return;
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode))
            cannotWrite(file, "its folder " + folder.string() + " cannot be made", ENOTDIR);
        return;
    }
    makeFolder(file, folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        cannotWrite(file, "its folder " + folder.string() + " cannot be made", errno);
}

[[noreturn]] void tooLarge(const std::filesystem::path& file, std::int64_t size) {
    throw RuntimeError(
        ErrorKind::BadFileFormat,
        "The component registry " + file.string() + " is not read: it holds more than " +
            std::to_string(RegistryFile::kMaxBytes) + " bytes, the most a registry may hold (" +
            std::to_string(size) +
            " bytes); it is no registry of Brellix: delete it and register the components again");
}

// The rules that keep others' code out of the program keep others' entries out of its registry too.
void refuseUntrusted(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(file, error);
    if (error)
        cannotRead(file, error.message());
    if (const std::string problem = unsafeToLoad(real); !problem.empty())
        throw RuntimeError(ErrorKind::FileNotFound,
                           "The component registry " + file.string() + " is not read: " + problem);
}

std::filesystem::path lockPathOf(const std::filesystem::path& file) {
    return file.string() + ".lock";
}

using WaitNotice = std::function<void(const std::filesystem::path& lockFile)>;

// Holds the exclusive lock until destroyed. Polls rather than blocks, so that a lock held for ever
// is given up with a message instead of a silent hang.
class RegistryLock {
public:
    RegistryLock(const std::filesystem::path& file, const WaitNotice& notice)
        : mFd(::open(lockPathOf(file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
        const std::filesystem::path lockFile = lockPathOf(file);
        if (mFd.get() < 0)
            cannotWrite(file, "its lock file " + lockFile.string() + " cannot be opened", errno);
        const auto start = std::chrono::steady_clock::now();
        bool noticed = false;
        while (::flock(mFd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                cannotWrite(file, "its lock file " + lockFile.string() + " cannot be locked", errno);
            const auto waited = std::chrono::steady_clock::now() - start;
            if (waited >= RegistryFile::kLockWaitLimit)
                throw RuntimeError(ErrorKind::FileNotFound,
                                   "Cannot write the component registry " + file.string() +
                                       ": its lock file " + lockFile.string() +
                                       " has been held by another process for " +
                                       std::to_string(RegistryFile::kLockWaitLimit.count()) +
                                       " seconds; try again when that process has ended (\"fuser " +
                                       lockFile.string() + "\" names it)");
            if (!noticed && waited >= RegistryFile::kLockNoticeAfter && notice) {
                notice(lockFile);
                noticed = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    FileDescriptor mFd;
};

// Writes the whole document at once: a reader sees the old file or the new one, never a mix.
void replaceWhole(const std::filesystem::path& file, const QByteArray& bytes) {
    try {
        replaceFile(file, std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size()))), 0644);
    } catch (const ReplaceError& e) {
        cannotWrite(file, e.step(), e.error());
    }
}

} // namespace

RegistryFile::RegistryFile(std::filesystem::path path)
    : mPath(std::move(path)) {}

std::filesystem::path RegistryFile::lockPath() const {
    return lockPathOf(mPath);
}

QJsonObject RegistryFile::read() const {
    FileDescriptor in(::open(mPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0) {
        if (errno == ENOENT)
            return {};
        cannotRead(mPath, std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(in.get(), &info) != 0)
        cannotRead(mPath, std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw RuntimeError(ErrorKind::FileNotFound, "The component registry " + mPath.string() +
                                                        " is not a regular file; remove it and register the "
                                                        "components again");
    refuseUntrusted(mPath);
    if (info.st_size > kMaxBytes)
        tooLarge(mPath, info.st_size);
    QByteArray bytes;
    char chunk[8192];
    for (;;) {
        const ssize_t n = ::read(in.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            cannotRead(mPath, std::strerror(errno));
        if (n == 0)
            break;
        bytes.append(chunk, n);
        // It may grow while it is read.
        if (bytes.size() > kMaxBytes)
            tooLarge(mPath, bytes.size());
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (!document.isObject())
        throw RuntimeError(ErrorKind::BadFileFormat,
                           "The component registry " + mPath.string() + " is damaged (" +
                               (document.isNull() ? parseError.errorString().toStdString() + " at byte " +
                                                        std::to_string(parseError.offset)
                                                  : std::string("it holds no JSON object")) +
                               "); delete it and register the components again");
    return document.object();
}

void RegistryFile::update(const std::function<bool(QJsonObject&)>& change) const {
    makeFolder(mPath, mPath.parent_path());
    const RegistryLock lock(mPath, {});
    QJsonObject root = read();
    if (change(root))
        replaceWhole(mPath, QJsonDocument(root).toJson());
}

void RegistryFile::checkWritable(const WaitNotice& waitNotice) const {
    makeFolder(mPath, mPath.parent_path());
    const RegistryLock lock(mPath, waitNotice);
    read();
}

} // namespace platform::com
