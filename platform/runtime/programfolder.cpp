/*
 * Finds the folder of the running executable through its /proc link, with one variant that throws
 * and one that returns an empty path instead.
 */
#include "platform/runtime/programfolder.h"

#include "platform/runtime/runtimeerror.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace platform {

std::filesystem::path programFolderOf(const std::string& exeLink) {
    std::vector<char> target(PATH_MAX);
    const ssize_t length = readlink(exeLink.c_str(), target.data(), target.size());
    // readlink adds no terminator and cuts a long path silently, so a completely filled buffer
    // counts as failure. The buffer starts zeroed, so an empty result fails the '/' test too.
    if (length < 0 || static_cast<std::size_t>(length) >= target.size() || target[0] != '/') {
        // errno means something only when readlink failed; 0 selects the other wording.
        const int error = length < 0 ? errno : 0;
        std::string message = "the folder of this program cannot be found (reading " + exeLink + ": " +
                              (error ? std::strerror(error) : "it names no absolute path") +
                              "), and the program reads its data files from that folder only";
        if (error == ENAMETOOLONG)
            message += "; move the program to a folder whose path is shorter than " +
                       std::to_string(PATH_MAX) + " characters";
        throw RuntimeError(ErrorKind::FileNotFound, message);
    }
    return std::filesystem::path(std::string(target.data(), static_cast<std::size_t>(length))).parent_path();
}

std::filesystem::path programFolder() {
    return programFolderOf("/proc/self/exe");
}

// For callers that can go on without the folder; they must check for the empty path.
std::filesystem::path programFolderIfKnown() {
    try {
        return programFolder();
    } catch (const RuntimeError&) {
        return {};
    }
}

} // namespace platform
