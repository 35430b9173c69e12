#include "platform/com/machineregistry.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

namespace platform::com {

namespace {

constexpr const char* kDefaultDataDirs = "/usr/local/share:/usr/share";

std::vector<std::filesystem::path> dataDirs() {
    const char* variable = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(variable && *variable ? variable : kDefaultDataDirs);
    std::vector<std::filesystem::path> folders;
    for (std::string folder; std::getline(list, folder, ':');)
        if (std::filesystem::path(folder).is_absolute())
            folders.emplace_back(folder);
    return folders;
}

} // namespace

std::filesystem::path installationRegistryFile(const std::filesystem::path& programFolder) {
    return (programFolder / BRELLIX_REGISTRY_FROM_PROGRAM_FOLDER).lexically_normal();
}

std::vector<std::filesystem::path> machineRegistryFiles(const std::filesystem::path& programFolder) {
    std::vector<std::filesystem::path> files;
    if (!programFolder.empty())
        files.push_back(installationRegistryFile(programFolder));
    for (const std::filesystem::path& folder : dataDirs()) {
        const std::filesystem::path file = (folder / "brellix" / "registry").lexically_normal();
        if (std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    }
    return files;
}

} // namespace platform::com
