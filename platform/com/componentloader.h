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

// Loads (once) the component file at path. Throws RuntimeError, with a message naming the file:
// FileNotFound when there is no such file; ClassNotRegistered when it is unsafe to load (see
// unsafeToLoad); BadFileFormat when it is no regular file, no shared library or lacks one of the
// exports. All of that is found before any code of the file runs.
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

// What a host binds to: the class name it asks for, and the identifiers the class's library defines.
struct ClassIdentity {
    std::string_view progId;
    Guid clsid;
    Guid defaultInterface;
    Guid defaultSource;
};

// Refuses, with RuntimeError(ClassNotRegistered) naming the expected and the found identifier, a class
// registered under identity.progId that is another class, or whose type library gives it other
// interfaces: a name alone does not make a class the one the host was built against.
void checkClassIdentity(const ClassIdentity& identity, const Registry& registry = Registry());

// createInstance of the class identity names, once checkClassIdentity accepts it.
template <class T>
ComPtr<T> createChecked(const ClassIdentity& identity, const Registry& registry = Registry()) {
    checkClassIdentity(identity, registry);
    return createInstance<T>(identity.clsid.toString(), registry);
}

// The type library of a registered class, from its component file (loaded if need be).
const TypeLibrary& loadTypeLibrary(const Guid& clsid, const Registry& registry = Registry());

// The registry entry of a class by ProgID or braced identifier, for hosts and error messages.
std::optional<ClassEntry> findRegisteredClass(std::string_view classNameOrClsid,
                                              const Registry& registry = Registry());

} // namespace platform::com
