#pragma once

#include <QJsonObject>

#include <filesystem>
#include <functional>

namespace platform::com {

// One registry document on disk, a JSON object.
//
// Reading takes no lock, so a document in a folder the reader cannot write still reads: every change
// is written to a temporary file in the same folder and renamed over the document, and a reader sees
// the old document or the new one, whole. A change holds an exclusive lock on "<document>.lock" for
// its whole read-modify-write, so concurrent changes from other processes, or from other component
// files in this one, never lose each other's entries.
//
// Failures throw platform::RuntimeError naming the document and the operating system's reason.
class RegistryFile {
public:
    explicit RegistryFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return mPath; }
    // The file a change locks: "<document>.lock" beside the document.
    std::filesystem::path lockPath() const;

    // The document; empty when there is none yet.
    QJsonObject read() const;

    // Runs change on the current document under the lock and writes the result back when change
    // returns true. The folder is made (owner only) when it is missing.
    void update(const std::function<bool(QJsonObject&)>& change) const;

    // Makes the folder and takes the lock once, changing nothing: says why a change would fail.
    void checkWritable() const;

private:
    std::filesystem::path mPath;
};

} // namespace platform::com
