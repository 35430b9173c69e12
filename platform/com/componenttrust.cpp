/*
 * Decides from owners and permission bits whether a file could have been changed by somebody else.
 * The file is examined first, then each folder from its own up to the root, and the first problem
 * found is returned as text for the user.
 */
#include "platform/com/componenttrust.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::com {

namespace {

std::string userName(uid_t uid) {
    // getpwuid may reuse its buffer on the next call, so the name is returned as a copy; problemOf
    // asks for two names in one message.
    if (const passwd* entry = ::getpwuid(uid))
        return entry->pw_name;
    return std::to_string(uid);
}

std::string modeText(mode_t mode) {
    char text[8];
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100664
    // becomes "0664".
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// What is wrong with one item; which says how to call it ("it", "its folder /a").
std::string problemOf(const std::string& path, const struct stat& info, const std::string& which,
                      bool stickyIsEnough) {
    const uid_t me = ::geteuid();
    if (info.st_uid != me && info.st_uid != 0)
        return which + " belongs to user " + userName(info.st_uid) + ", not to you (" + userName(me) +
               ") or to root; only files and folders of yours or of root are loaded";
    const mode_t writable = info.st_mode & (S_IWGRP | S_IWOTH);
    // A folder with mode 1777 passes when it lies above the file's own folder, but not as the own
    // folder itself.
    if (writable == 0 || (stickyIsEnough && (info.st_mode & S_ISVTX)))
        return {};
    const char* who = writable == (S_IWGRP | S_IWOTH) ? "its group and others"
                      : writable == S_IWGRP           ? "its group"
                                                      : "others";
    return which + " can be written by " + who + " (mode " + modeText(info.st_mode) + "); run \"chmod go-w " +
           path + "\"";
}

} // namespace

std::string unsafeToLoad(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return "it cannot be examined (" + std::string(std::strerror(errno)) + ")";
    if (std::string problem = problemOf(path.string(), info, "it", false); !problem.empty())
        return problem;
    bool ownFolder = true;
    // For /a/b/c.ocx this visits /a/b, /a and /. The root is examined before the loop ends, and
    // only the first folder is denied the sticky-bit exception.
    for (std::filesystem::path folder = path.parent_path();; folder = folder.parent_path()) {
        if (::stat(folder.c_str(), &info) != 0)
            return "its folder " + folder.string() + " cannot be examined (" + std::strerror(errno) + ")";
        const std::string which =
            ownFolder ? "its folder " + folder.string() : "the folder " + folder.string() + " above it";
        if (std::string problem = problemOf(folder.string(), info, which, !ownFolder); !problem.empty())
            return problem;
        ownFolder = false;
        if (folder == folder.root_path())
            return {};
    }
}

} // namespace platform::com
