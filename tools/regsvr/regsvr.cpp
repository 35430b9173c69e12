// brellix-regsvr: records a component file's classes in the per-user registry, or in the machine-wide
// registry of an installation, or removes them.
#include "brellixversion.h"
#include "platform/com/componentloader.h"
#include "platform/com/componentserver.h"
#include "platform/com/machineregistry.h"
#include "platform/com/registry.h"
#include "platform/com/typeinfo.h"
#include "platform/runtime/runtimeerror.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

using namespace platform::com;
namespace fs = std::filesystem;

namespace {

constexpr int kUsageError = 2;

constexpr const char* kHelp =
    "Usage: brellix-regsvr [--system] [-u] FILE\n"
    "Record the classes of a component file (.ocx) in the per-user registry, or remove them.\n"
    "\n"
    "  FILE           call the file's DllRegisterServer\n"
    "  -u FILE        call its DllUnregisterServer instead\n"
    "  --system FILE  record the classes in the machine-wide registry of the installation FILE\n"
    "                 belongs to instead (PREFIX/share/brellix/registry for\n"
    "                 PREFIX/lib/brellix/FILE, BUILD/share/brellix/registry for a build tree's\n"
    "                 BUILD/bin/FILE), relative to the registry; with -u, remove them from it.\n"
    "                 FILE's folder must hold the program brellix\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "The registry is $XDG_DATA_HOME/brellix/registry (by default ~/.local/share/brellix/registry).\n"
    "It takes precedence over the machine-wide registries, which are read-only for Brellix:\n"
    "share/brellix/registry of its own installation, then brellix/registry in each folder of\n"
    "$XDG_DATA_DIRS (by default /usr/local/share:/usr/share).\n"
    "\n"
    "Environment:\n"
    "  DESTDIR  with --system, the folder a staged installation is written to: FILE is the path\n"
    "           after installation, and the file and the registry are taken from under DESTDIR\n"
    "\n"
    "A change waits for the registry's lock while another process holds it, saying so after a\n"
    "second, and gives up after ten seconds.\n"
    "\n"
    "Exit status: 0 on success, 1 when the file cannot be registered or unregistered (the reason\n"
    "is written to standard error), 2 for wrong arguments.\n";

int usage() {
    std::cerr << "usage: brellix-regsvr [--system] [-u] FILE\n"
                 "Try 'brellix-regsvr --help' for more information.\n";
    return kUsageError;
}

// True when registry names this file for any class of its type library.
bool anyClassRegistered(const TypeLibrary* library, const std::string& path, const Registry& registry) {
    for (const CoClassInfo& info : library ? library->classes : std::vector<CoClassInfo>{}) {
        const std::optional<ClassEntry> entry = registry.findClass(info.clsid);
        if (entry && entry->file == path)
            return true;
    }
    return false;
}

// Said while a change waits for a lock another process holds.
void sayWaiting(const fs::path& lockFile) {
    std::cerr << "brellix-regsvr: waiting for the registry's lock file " << lockFile.string()
              << ", held by another process\n";
}

std::string classNames(const TypeLibrary* library) {
    std::string names;
    for (const CoClassInfo& info : library ? library->classes : std::vector<CoClassInfo>{})
        names += (names.empty() ? "" : ", ") + info.progId;
    return names.empty() ? std::string("no classes") : names;
}

int nothingToUnregister(const std::string& path, const fs::path& registryFile) {
    std::cerr << "brellix-regsvr: no class of " << path << " is registered (registry "
              << registryFile.string() << "), so there is nothing to unregister\n";
    return 1;
}

// Only the per-user registry: a class registered machine-wide is not this command's to remove. The
// registry is checked first, so that a failure is told in words: the export can only return a code.
int run(bool unregister, const std::string& file) {
    const std::string path = fs::absolute(file).lexically_normal().string();
    const ComponentModule& module = loadComponent(path);
    const Registry registry(Registry::defaultFile());
    if (unregister && !anyClassRegistered(module.typeLibrary(), module.path, registry))
        return nothingToUnregister(path, registry.file());
    registry.checkWritable(sayWaiting);
    const char* what = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    const HResult result = unregister ? module.unregisterServer() : module.registerServer();
    if (failed(result)) {
        std::cerr << "brellix-regsvr: " << what << " in " << path << " failed with " << describe(result)
                  << "; the registry is " << registry.file().string() << "\n";
        return 1;
    }
    const std::string names = classNames(module.typeLibrary());
    std::cout << (unregister ? "Unregistered " : "Registered ") << names << (unregister ? " of " : " from ")
              << path << "\n";
    return 0;
}

// The tree a staged installation is written to, or empty.
fs::path stagingFolder() {
    const char* destdir = std::getenv("DESTDIR");
    return destdir && *destdir ? fs::path(destdir) : fs::path();
}

fs::path staged(const fs::path& stage, const fs::path& installed) {
    return stage.empty() ? installed : stage / installed.relative_path();
}

constexpr fs::perms kReadableByAll = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec;

// Makes the missing folders above the registry readable by every user, whatever the umask: a registry
// change would make them owner-only, as a per-user data folder is.
void makeFoldersReadableByAll(const fs::path& folder) {
    if (folder.empty() || fs::exists(folder))
        return;
    makeFoldersReadableByAll(folder.parent_path());
    fs::create_directory(folder);
    fs::permissions(folder, kReadableByAll);
}

// Why folder (as staged) is no installation's program folder, or empty when it is one.
std::string notAProgramFolder(const fs::path& installed, const fs::path& stagedFolder) {
    if (installationOf(installed).empty())
        return "it is neither an installation's program folder (PREFIX/lib/brellix) nor a build tree's "
               "application folder (BUILD/bin)";
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(stagedFolder / "brellix", error)))
        return "it holds no program brellix, so it is no installation of Brellix";
    return {};
}

// Written from the type library: the file's own DllRegisterServer writes the per-user registry. The
// machine-wide registry is read by every user, so it is left readable by all.
int runSystem(bool unregister, const std::string& file) {
    const fs::path stage = stagingFolder();
    if (!stage.empty() && !fs::path(file).is_absolute())
        throw platform::RuntimeError(
            platform::ErrorKind::FileNotFound,
            "with DESTDIR set, FILE must be the absolute path the component file has "
            "after installation, not " +
                file);
    const fs::path installed = fs::absolute(file).lexically_normal();
    const ComponentModule& module = loadComponent(staged(stage, installed).string());
    if (const std::string problem =
            notAProgramFolder(installed.parent_path(), staged(stage, installed.parent_path()));
        !problem.empty())
        throw platform::RuntimeError(
            platform::ErrorKind::FileNotFound,
            "--system registers the components of an installation only, and the folder " +
                installed.parent_path().string() + " of " + installed.string() + " is none: " + problem +
                "; to register the file for yourself, run \"brellix-regsvr " + installed.string() + "\"");
    const fs::path registryFile = staged(stage, installationRegistryFile(installed.parent_path()));
    const TypeLibrary* library = module.typeLibrary();
    if (!library)
        throw platform::RuntimeError(platform::ErrorKind::BadFileFormat,
                                     module.path + " describes no classes (DllGetTypeLibrary gave nothing)");
    // Relative to the registry, so that the installation can be moved and copied, and no staging folder
    // is left in it.
    const std::string recorded = staged(stage, installed).string();
    Registry registry(registryFile, Registry::Paths::RelativeToItself);
    if (unregister && !anyClassRegistered(library, recorded, registry))
        return nothingToUnregister(installed.string(), registryFile);
    makeFoldersReadableByAll(registryFile.parent_path());
    registry.checkWritable(sayWaiting);
    if (unregister)
        eraseComponent(*library, registry);
    else
        recordComponent(*library, recorded, registry);
    std::cout << (unregister ? "Unregistered " : "Registered ") << classNames(library)
              << (unregister ? " of " : " from ") << installed.string() << " in the machine-wide registry "
              << registryFile.string() << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << kHelp;
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "brellix-regsvr (Brellix) " BRELLIX_VERSION "\n";
        return 0;
    }
    bool system = false;
    bool unregister = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--system" && !system)
            system = true;
        else if (argument == "-u" && !unregister)
            unregister = true;
        else if (argument.starts_with('-'))
            return usage();
        else
            files.emplace_back(argument);
    }
    if (files.size() != 1)
        return usage();
    try {
        return system ? runSystem(unregister, files.front()) : run(unregister, files.front());
    } catch (const std::exception& e) {
        std::cerr << "brellix-regsvr: " << e.what() << "\n";
        return 1;
    }
}
