#pragma once

#include "platform/runtime/outputfile.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace housedb {

// Why an output file is not written; the message names the file and what to do.
using OutputError = platform::OutputError;

// The regular file that writing out replaces (out itself, or what a symbolic link out leads to).
// Throws OutputError when out exists and is not a regular file (a FIFO, a device, a folder, a
// dangling link), or when it is the input file itself, by device and inode, through any link.
std::filesystem::path checkedOutput(const std::filesystem::path& out, const std::filesystem::path& input);

// Replaces target with bytes so that it is either the old file or the complete new one, even when
// the program is killed: a nameless file in target's folder, written and synced, is given a name
// and renamed over target, and the folder is synced. A replaced file keeps its permissions; a new one
// gets 0666 less the umask. Throws OutputError naming target.
void replaceFile(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes);

} // namespace housedb
