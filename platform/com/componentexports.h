#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace platform::com {
class TypeLibrary;
}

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
