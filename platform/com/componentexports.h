#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace platform::com {
class TypeLibrary;
}

// The entry points every component file exports with C linkage. The host resolves them by name.
extern "C" {
platform::com::HResult DllRegisterServer();
platform::com::HResult DllUnregisterServer();
platform::com::HResult DllGetClassObject(const platform::com::Guid* clsid, const platform::com::Guid* iid,
                                         void** object);
platform::com::HResult DllCanUnloadNow();
// The component's type library; stands in for the embedded TYPELIB resource.
const platform::com::TypeLibrary* DllGetTypeLibrary();
// The component's version block: file and product version, product and internal name.
const char* DllGetVersionInfo(const char* key);
}
