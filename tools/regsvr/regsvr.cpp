// brellix-regsvr: records a component file's classes in the per-user registry, or removes them.
#include "platform/com/componentloader.h"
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

int usage() {
    std::cerr << "usage: brellix-regsvr [-u] FILE\n"
                 "  FILE     a component file (.ocx): calls its DllRegisterServer\n"
                 "  -u FILE  calls its DllUnregisterServer instead\n";
    return kUsageError;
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

int run(bool unregister, const std::string& file) {
    const std::string path = std::filesystem::absolute(file).lexically_normal().string();
    const ComponentModule& module = loadComponent(path);
    const char* what = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    const HResult result = unregister ? module.unregisterServer() : module.registerServer();
    if (failed(result)) {
        std::cerr << "brellix-regsvr: " << what << " in " << path << " failed with " << statusText(result)
                  << " (registry " << Registry::defaultFile().string() << ")\n";
        return 1;
    }
    const std::string names = classNames(module.typeLibrary());
    std::cout << (unregister ? "Unregistered " : "Registered ") << names << (unregister ? " of " : " from ")
              << path << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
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
