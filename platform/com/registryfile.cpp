#include "platform/com/registryfile.h"

#include "platform/runtime/filedescriptor.h"
#include "platform/runtime/filereplace.h"
#include "platform/runtime/runtimeerror.h"

#include <QJsonDocument>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::com {

namespace {

[[noreturn]] void cannotWrite(const std::filesystem::path& file, const std::string& what, int error) {
    throw RuntimeError(ErrorKind::FileNotFound, "Cannot write the component registry " + file.string() +
                                                    ": " + what + ": " + std::strerror(error));
}

[[noreturn]] void cannotRead(const std::filesystem::path& file, const std::string& why) {
    throw RuntimeError(ErrorKind::FileNotFound,
                       "Cannot read the component registry " + file.string() + ": " + why);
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

std::filesystem::path lockPathOf(const std::filesystem::path& file) {
    return file.string() + ".lock";
}

// Holds the exclusive lock until destroyed.
class RegistryLock {
public:
    explicit RegistryLock(const std::filesystem::path& file)
        : mFd(::open(lockPathOf(file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (mFd.get() < 0)
            cannotWrite(file, "its lock file " + lockPathOf(file).string() + " cannot be opened", errno);
        while (::flock(mFd.get(), LOCK_EX) != 0)
            if (errno != EINTR)
                cannotWrite(file, "its lock file " + lockPathOf(file).string() + " cannot be locked", errno);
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
        cannotRead(mPath, "it is not a regular file");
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
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (!document.isObject())
        throw RuntimeError(ErrorKind::BadFileFormat, "The component registry " + mPath.string() +
                                                         " is damaged (" +
                                                         parseError.errorString().toStdString() +
                                                         "); delete it and register the components again");
    return document.object();
}

void RegistryFile::update(const std::function<bool(QJsonObject&)>& change) const {
    makeFolder(mPath, mPath.parent_path());
    const RegistryLock lock(mPath);
    QJsonObject root = read();
    if (change(root))
        replaceWhole(mPath, QJsonDocument(root).toJson());
}

void RegistryFile::checkWritable() const {
    makeFolder(mPath, mPath.parent_path());
    const RegistryLock lock(mPath);
}

} // namespace platform::com
