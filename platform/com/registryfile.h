#pragma once

#include <QJsonObject>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>

namespace platform::com {

// One registry document on disk, a JSON object.
//
// Reading takes no lock, so a document in a folder the reader cannot write still reads: every change
// is written to a temporary file in the same folder and renamed over the document, and a reader sees
// the old document or the new one, whole. A change holds an exclusive lock on "<document>.lock" for
// its whole read-modify-write, so concurrent changes from other processes, or from other component
// files in this one, never lose each other's entries. The lock file is never removed: a process
// waiting on it would otherwise lock a file nobody else sees.
//
// A document is read only when it and the folders above it pass the rules for component files (see
// unsafeToLoad), and only up to kMaxBytes. Failures throw platform::RuntimeError naming the document,
// what is wrong and how to mend it.
class RegistryFile {
public:
    // Far beyond any real registry (a few hundred bytes a component), far below what would stall a read.
    static constexpr std::int64_t kMaxBytes = 1 << 20;
    // A change waits this long for a lock another process holds, then gives up.
    static constexpr std::chrono::seconds kLockWaitLimit{10};
    // After this long waiting for the lock, the notice given to checkWritable is called once.
    static constexpr std::chrono::seconds kLockNoticeAfter{1};

    explicit RegistryFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return mPath; }
    // The file a change locks: "<document>.lock" beside the document.
    std::filesystem::path lockPath() const;

    // The document; empty when there is none yet.
    QJsonObject read() const;

    // Runs change on the current document under the lock and writes the result back when change
    // returns true. The folder is made (owner only) when it is missing.
    void update(const std::function<bool(QJsonObject&)>& change) const;

    // Makes the folder, takes the lock once and reads the document, changing nothing: says why a
    // change would fail. waitNotice is called when the lock is still held by another process after
    // kLockNoticeAfter.
    void
    checkWritable(const std::function<void(const std::filesystem::path& lockFile)>& waitNotice = {}) const;

private:
    std::filesystem::path mPath;
};

} // namespace platform::com
