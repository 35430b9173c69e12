#pragma once

#include <filesystem>
#include <vector>

namespace platform::com {

// The tree a program folder belongs to, whose share/brellix/registry holds the registry of its
// components: PREFIX for PREFIX/lib/brellix (an installation's program folder), BUILD for BUILD/bin
// (a build tree's application folder, which is an installation of its own). Empty for any other
// folder: a folder of no installation has no registry of its own.
std::filesystem::path installationOf(const std::filesystem::path& programFolder);

// The machine-wide component registries, read-only for programs; the per-user registry overrides
// them. In order: the registry of the installation the program belongs to (so that an installation
// under any prefix, or a build tree, works with no variables set), then brellix/registry in each
// folder of XDG_DATA_DIRS (by default /usr/local/share:/usr/share). Relative folders in XDG_DATA_DIRS
// are ignored, as the XDG rules ask; a file named twice is listed once. An empty programFolder (not
// found) leaves the installation's own out.
std::vector<std::filesystem::path> machineRegistryFiles(const std::filesystem::path& programFolder);

// The registry of the installation whose program folder is programFolder, the one
// `brellix-regsvr --system` writes; empty when the folder belongs to no installation.
std::filesystem::path installationRegistryFile(const std::filesystem::path& programFolder);

} // namespace platform::com
