// brellix-regsvr: records a component file's classes in the per-user registry, or removes them.
#include "brellixversion.h"
#include "platform/com/componentloader.h"
#include "platform/com/registry.h"
#include "platform/com/typeinfo.h"
#include "platform/runtime/runtimeerror.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

using namespace platform::com;

namespace {

constexpr int kUsageError = 2;

constexpr const char* kHelp =
    "Usage: brellix-regsvr [-u] FILE\n"
    "Record the classes of a component file (.ocx) in the per-user registry, or remove them.\n"
    "\n"
    "  FILE       call the file's DllRegisterServer\n"
    "  -u FILE    call its DllUnregisterServer instead\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The registry is $XDG_DATA_HOME/brellix/registry (by default ~/.local/share/brellix/registry).\n"
    "\n"
    "Exit status: 0 on success, 1 when the file cannot be registered or unregistered,\n"
    "2 for wrong arguments.\n";

int usage() {
    std::cerr << "usage: brellix-regsvr [-u] FILE\n"
                 "Try 'brellix-regsvr --help' for more information.\n";
    return kUsageError;
}

// True when the registry names this file for any class of its type library.
bool anyClassRegistered(const TypeLibrary* library, const std::string& path) {
    const Registry registry;
    for (const CoClassInfo& info : library ? library->classes : std::vector<CoClassInfo>{}) {
        const std::optional<ClassEntry> entry = registry.findClass(info.clsid);
        if (entry && entry->file == path)
            return true;
    }
    return false;
}

std::string statusText(HResult result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
    return text;
}

std::string classNames(const TypeLibrary* library) {
    std::string names;
    for (const CoClassInfo& info : library ? library->classes : std::vector<CoClassInfo>{})
        names += (names.empty() ? "" : ", ") + info.progId;
    return names.empty() ? std::string("no classes") : names;
}

// Why the registry cannot be changed, for a failed export that can only say "registry error".
std::string registryProblem() {
    try {
        const Registry registry;
        registry.checkWritable();
        return " (registry " + registry.file().string() + ")";
    } catch (const std::exception& e) {
        return ": " + std::string(e.what());
    }
}

int run(bool unregister, const std::string& file) {
    const std::string path = std::filesystem::absolute(file).lexically_normal().string();
    const ComponentModule& module = loadComponent(path);
    if (unregister && !anyClassRegistered(module.typeLibrary(), module.path)) {
        std::cerr << "brellix-regsvr: no class of " << path << " is registered (registry "
                  << Registry::defaultFile().string() << "), so there is nothing to unregister\n";
        return 1;
    }
    const char* what = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    const HResult result = unregister ? module.unregisterServer() : module.registerServer();
    if (failed(result)) {
        std::cerr << "brellix-regsvr: " << what << " in " << path << " failed with " << statusText(result)
                  << registryProblem() << "\n";
        return 1;
    }
    const std::string names = classNames(module.typeLibrary());
    std::cout << (unregister ? "Unregistered " : "Registered ") << names << (unregister ? " of " : " from ")
              << path << "\n";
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
    const bool unregister = argc == 3 && std::string_view(argv[1]) == "-u";
    if (!(argc == 2 && argv[1][0] != '-') && !unregister)
        return usage();
    try {
        return run(unregister, argv[argc - 1]);
    } catch (const std::exception& e) {
        std::cerr << "brellix-regsvr: " << e.what() << "\n";
        return 1;
    }
}
