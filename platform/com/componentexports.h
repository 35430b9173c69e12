#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

#include <string_view>
#include <utility>
#include <vector>

namespace platform::com {

class TypeLibrary;

// What a component file says of itself. Each file defines thisComponent() once; the entry points
// (componententrypoints.cpp, linked into every component file) answer from it.
struct ComponentDescription {
    const TypeLibrary& (*library)();
    // classObject<Classes...> of the file's classes.
    HResult (*classObject)(const Guid& clsid, const Guid& iid, void** object);
    // Version keys beyond the library's version (FileVersion, ProductVersion) and name (ProductName,
    // InternalName).
    std::vector<std::pair<std::string_view, const char*>> moreVersionInfo;
};

const ComponentDescription& thisComponent();

} // namespace platform::com

// Component files hide everything else (their copy of the platform layers stays their own).
#define BRELLIX_COMPONENT_EXPORT __attribute__((visibility("default")))

// The entry points every component file exports with C linkage. The host resolves them by name.
extern "C" {
BRELLIX_COMPONENT_EXPORT platform::com::HResult DllRegisterServer();
BRELLIX_COMPONENT_EXPORT platform::com::HResult DllUnregisterServer();
BRELLIX_COMPONENT_EXPORT platform::com::HResult
DllGetClassObject(const platform::com::Guid* clsid, const platform::com::Guid* iid, void** object);
BRELLIX_COMPONENT_EXPORT platform::com::HResult DllCanUnloadNow();
// The component's type library; stands in for the embedded TYPELIB resource.
BRELLIX_COMPONENT_EXPORT const platform::com::TypeLibrary* DllGetTypeLibrary();
// The component's version block: file and product version, product and internal name.
BRELLIX_COMPONENT_EXPORT const char* DllGetVersionInfo(const char* key);
}
