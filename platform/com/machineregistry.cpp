/*
 * Works out which registry files apply to a program, from the folder it runs in and the XDG data
 * folders. The program folder is cut back to its installation by removing a known tail, and that
 * installation's registry goes first in the list. All of this is done on path text; whether a file
 * exists is not checked here.
 */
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
    // An empty variable counts as unset.
    std::istringstream list(variable && *variable ? variable : kDefaultDataDirs);
    std::vector<std::filesystem::path> folders;
    for (std::string folder; std::getline(list, folder, ':');)
        if (std::filesystem::path(folder).is_absolute())
            folders.emplace_back(folder);
    return folders;
}

// folder without the trailing components tail, or empty when it does not end with them.
std::filesystem::path withoutTail(const std::filesystem::path& folder, const std::filesystem::path& tail) {
    std::vector<std::filesystem::path> parts(folder.begin(), folder.end());
    const std::vector<std::filesystem::path> tailParts(tail.begin(), tail.end());
    // Compares components from the end, so "/usr/lib/brellix" without "lib/brellix" leaves "/usr",
    // while "/usr/mylib/brellix" does not match. A folder no longer than the tail has nothing left
    // to return.
    if (parts.size() <= tailParts.size() || !std::equal(tailParts.rbegin(), tailParts.rend(), parts.rbegin()))
        return {};
    std::filesystem::path head;
    for (std::size_t i = 0; i + tailParts.size() < parts.size(); ++i)
        head /= parts[i];
    return head;
}

} // namespace

std::filesystem::path installationOf(const std::filesystem::path& programFolder) {
    if (programFolder.empty())
        return {};
    // "/usr/lib/brellix/" names the same folder as "/usr/lib/brellix".
    std::filesystem::path folder = programFolder.lexically_normal();
    // Normalizing keeps a trailing slash, which shows as an empty last component and would spoil
    // the comparison of tails.
    if (folder.filename().empty())
        folder = folder.parent_path();
    // The installed layout is tried before the build layout.
    if (std::filesystem::path prefix = withoutTail(folder, BRELLIX_INSTALL_APPDIR); !prefix.empty())
        return prefix;
    return withoutTail(folder, BRELLIX_BUILD_APPDIR);
}

std::filesystem::path installationRegistryFile(const std::filesystem::path& programFolder) {
    const std::filesystem::path installation = installationOf(programFolder);
    if (installation.empty())
        return {};
    return installation / BRELLIX_INSTALL_DATADIR / "brellix" / "registry";
}

std::vector<std::filesystem::path> machineRegistryFiles(const std::filesystem::path& programFolder) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::path own = installationRegistryFile(programFolder); !own.empty())
        files.push_back(std::move(own));
    for (const std::filesystem::path& folder : dataDirs()) {
        // Normalized so that "/usr/share" and "/usr/share/" give equal paths for the search below.
        // The first mention keeps its place in the order.
        const std::filesystem::path file = (folder / "brellix" / "registry").lexically_normal();
        if (std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    }
    return files;
}

} // namespace platform::com
