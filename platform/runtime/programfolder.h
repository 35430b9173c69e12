#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The folder that holds the running program's executable, from the executable's own link in /proc:
// never the current folder, whatever folder the program was started from. Throws
// RuntimeError(FileNotFound) saying why when the link cannot be read, for instance when the folder's
// path is longer than the system's path limit.
std::filesystem::path programFolder();

// programFolder(), or an empty path when it cannot be found: for callers that can do without it.
std::filesystem::path programFolderIfKnown();

// The same for the executable link at exeLink (a process's /proc/<pid>/exe).
std::filesystem::path programFolderOf(const std::string& exeLink);

} // namespace platform
