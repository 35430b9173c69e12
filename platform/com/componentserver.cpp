/*
 * Writes and removes the registry records of a component file, working from its type library. One
 * pair of functions works on a registry the caller supplies and lets exceptions through; the other
 * opens the default registry and turns exceptions into result codes.
 */
#include "platform/com/componentserver.h"

#include "platform/com/modulestate.h"
#include "platform/com/registry.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace platform::com {

std::string modulePath(const void* address) {
    Dl_info info{};
    // An empty result means the address lies in no loaded file; registerComponent refuses such a
    // path.
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    std::error_code error;
    // The loader may report the name as it was given, possibly relative, while moduleOf accepts
    // only absolute paths from the registry.
    const std::filesystem::path path = std::filesystem::absolute(info.dli_fname, error);
    return error ? std::string(info.dli_fname) : path.lexically_normal().string();
}

void recordComponent(const TypeLibrary& library, const std::string& modulePath, Registry& registry) {
    registry.registerTypeLibrary(
        {library.libId, library.name, library.majorVersion, library.minorVersion, library.lcid, modulePath});
    // The classes follow the library they refer to, and eraseComponent goes the opposite way, so
    // the library record is there whenever a class is being added or removed.
    for (const CoClassInfo& info : library.classes)
        registry.registerClass({info.clsid, info.progId, modulePath, (info.flags & kTypeControl) != 0,
                                library.libId, library.majorVersion, library.minorVersion, library.lcid});
}

void eraseComponent(const TypeLibrary& library, Registry& registry) {
    for (const CoClassInfo& info : library.classes)
        registry.unregisterClass(info.clsid);
    registry.unregisterTypeLibrary(library.libId);
}

HResult registerComponent(const TypeLibrary& library, const std::string& modulePath) {
    if (modulePath.empty())
        return HResult::RegistryError;
    try {
        Registry registry;
        recordComponent(library, modulePath, registry);
        return HResult::Ok;
    } catch (const std::exception&) {
        return HResult::RegistryError;
    }
}

HResult unregisterComponent(const TypeLibrary& library) {
    try {
        Registry registry;
        eraseComponent(library, registry);
        return HResult::Ok;
    } catch (const std::exception&) {
        return HResult::RegistryError;
    }
}

HResult canUnloadNow() {
    return ModuleState::instance().canUnload() ? HResult::Ok : HResult::False;
}

} // namespace platform::com
