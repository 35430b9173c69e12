#pragma once

#include <filesystem>
#include <vector>

namespace platform::com {

// The machine-wide component registries, read-only for programs; the per-user registry overrides
// them. In order: share/brellix/registry of the installation the program belongs to, found beside its
// program folder (so that an installation under any prefix works with no variables set), then
// brellix/registry in each folder of XDG_DATA_DIRS (by default /usr/local/share:/usr/share).
// Relative folders in XDG_DATA_DIRS are ignored, as the XDG rules ask; a file named twice is listed once.
// An empty programFolder (not found) leaves the installation's own out.
std::vector<std::filesystem::path> machineRegistryFiles(const std::filesystem::path& programFolder);

// The machine-wide registry of the installation whose program folder (where the program and its
// components are installed) is programFolder: the one `brellix-regsvr --system` writes.
std::filesystem::path installationRegistryFile(const std::filesystem::path& programFolder);

} // namespace platform::com
