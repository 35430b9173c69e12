#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>

namespace platform {

// Why an output file is not written; the message names the file and what to do.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The regular file that writing out replaces (out itself, or what a symbolic link out leads to).
// Throws OutputError when out exists and is not a regular file (a FIFO, a device, a folder, a
// dangling link), or when it is input itself, by device and inode, through any link (an empty input
// is no file). kind names what the output should be, as in "name a new or an existing <kind> as the
// output".
std::filesystem::path checkedOutput(const std::filesystem::path& out, const std::filesystem::path& input,
                                    const std::string& kind);

// Replaces target with bytes so that it is either the old file or the complete new one, even when
// the program is killed (see replaceFile). A replaced file keeps its permissions; a new one gets 0666
// less the umask. Throws OutputError naming target and the operating system's reason.
void replaceOutput(const std::filesystem::path& target, std::span<const std::byte> bytes);

} // namespace platform
