#pragma once

#include "platform/com/hresult.h"
#include "platform/com/registry.h"
#include "platform/com/typeinfo.h"

#include <string>

// What a component file's own exports call: registration of everything its type library declares,
// and the state behind DllCanUnloadNow.
namespace platform::com {

// The absolute path of the loaded file that contains address (e.g. the address of an export).
std::string modulePath(const void* address);

// Records every class of the library (identifier, ProgID, file, control flag, type library) and the
// library itself in the per-user registry. Registry failures become HResult::RegistryError.
HResult registerComponent(const TypeLibrary& library, const std::string& modulePath);
// Removes those records; records that are already gone are no failure.
HResult unregisterComponent(const TypeLibrary& library);

// The same records in the given registry, for a tool that writes another registry than the user's
// (the machine-wide one). Failures throw RuntimeError naming the registry file.
void recordComponent(const TypeLibrary& library, const std::string& modulePath, Registry& registry);
void eraseComponent(const TypeLibrary& library, Registry& registry);

// HResult::Ok when no object of this file lives and no lock is held, else HResult::False.
HResult canUnloadNow();

} // namespace platform::com
