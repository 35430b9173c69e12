#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <sys/types.h>

namespace platform {

// Why a file could not be replaced: the step that failed, in words ("its new contents cannot be
// written"), and the operating system's reason; what() joins the two.
class ReplaceError : public std::runtime_error {
public:
    ReplaceError(const std::string& step, int error);
    const std::string& step() const { return mStep; }
    int error() const { return mError; }

private:
    std::string mStep;
    int mError;
};

// Replaces target with bytes so that it is either the old file or the complete new one, even when
// the program is killed: a file in target's folder, written and synced, is renamed over target, and
// the folder is synced so that the rename survives a crash too. The new file gets the permission
// bits mode. It is made nameless where the file system can, so that a kill leaves nothing behind;
// elsewhere it has a hidden name beside target (see partialfile.h), removed on every failure seen,
// and held locked while it is written, so that the next replacement of target removes what a killed
// writer left. The hidden name is the process's own, so two threads must not replace the same target
// at once.
void replaceFile(const std::filesystem::path& target, std::span<const std::byte> bytes, mode_t mode);

} // namespace platform
