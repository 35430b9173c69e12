#pragma once

#include "platform/com/comptr.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/registry.h"

#include <string>
#include <string_view>

namespace platform::com {

class IClassFactory;
class TypeLibrary;

// A component file loaded into the process, with its resolved exports. Files stay loaded until the
// process ends: objects and their vtables must outlive every host reference.
struct ComponentModule {
    std::string path;
    void* handle = nullptr;
    HResult (*registerServer)() = nullptr;
    HResult (*unregisterServer)() = nullptr;
    HResult (*getClassObject)(const Guid*, const Guid*, void**) = nullptr;
    HResult (*canUnloadNow)() = nullptr;
    const TypeLibrary* (*typeLibrary)() = nullptr;
    const char* (*versionInfo)(const char*) = nullptr;
};

// Loads (once) the component file at path. Throws RuntimeError: FileNotFound when there is no such
// file, BadFileFormat when it does not load or lacks one of the exports; the message names the file.
const ComponentModule& loadComponent(const std::string& path);

// Creates an instance of a class found ONLY through the registry, by ProgID ("Pennatrix.rangeSlider")
// or braced class identifier, and stores the interface iid in *object.
// Throws RuntimeError(ClassNotRegistered) naming the class and the command that registers it,
// or the file when it is missing or lacks an export.
void createInstance(std::string_view classNameOrClsid, const Guid& iid, void** object,
                    const Registry& registry = Registry());

template <class T>
ComPtr<T> createInstance(std::string_view classNameOrClsid, const Registry& registry = Registry()) {
    ComPtr<T> result;
    createInstance(classNameOrClsid, T::iid, result.putVoid(), registry);
    return result;
}

// The type library of a registered class, from its component file (loaded if need be).
const TypeLibrary& loadTypeLibrary(const Guid& clsid, const Registry& registry = Registry());

// The registry entry of a class by ProgID or braced identifier, for hosts and error messages.
std::optional<ClassEntry> findRegisteredClass(std::string_view classNameOrClsid,
                                              const Registry& registry = Registry());

} // namespace platform::com
