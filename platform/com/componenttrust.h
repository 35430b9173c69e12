#pragma once

#include <filesystem>
#include <string>

namespace platform::com {

// Why a component file may not be loaded into this process, or empty when it may. As ssh does with
// key files: the file and every folder above it must belong to the current user or root and be
// writable by nobody else; otherwise someone else could put their code in the program. A folder above
// the file's own may be shared when its sticky bit is set (as /tmp is): nobody else can move what is
// in it. path must be canonical (no symbolic links, absolute).
std::string unsafeToLoad(const std::filesystem::path& path);

} // namespace platform::com
