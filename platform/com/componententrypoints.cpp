// The six entry points of a component file, the same for every one: each answers from the file's
// own thisComponent().
#include "platform/com/componentexports.h"
#include "platform/com/componentserver.h"
#include "platform/com/typeinfo.h"

#include <cstdio>
#include <string>
#include <string_view>

using namespace platform::com;

namespace {

// The library's version as the version block writes it: 1.0 is "1.00".
std::string versionText(const TypeLibrary& library) {
    char text[16];
    // The minor number is padded to two digits, so major 1 with minor 5 reads "1.05".
    std::snprintf(text, sizeof text, "%u.%02u", unsigned(library.majorVersion),
                  unsigned(library.minorVersion));
    return text;
}

} // namespace

extern "C" {

HResult DllRegisterServer() {
    return registerComponent(thisComponent().library(),
                             modulePath(reinterpret_cast<const void*>(&DllRegisterServer)));
}

HResult DllUnregisterServer() {
    return unregisterComponent(thisComponent().library());
}

HResult DllGetClassObject(const Guid* clsid, const Guid* iid, void** object) {
    // Both identifiers are dereferenced below, so null is turned away first; the template
    // classObject checks the object pointer itself.
    if (!clsid || !iid)
        return HResult::Pointer;
    return thisComponent().classObject(*clsid, *iid, object);
}

HResult DllCanUnloadNow() {
    return canUnloadNow();
}

const TypeLibrary* DllGetTypeLibrary() {
    return &thisComponent().library();
}

const char* DllGetVersionInfo(const char* key) {
    const ComponentDescription& component = thisComponent();
    // A string_view must not be built from a null pointer, so a null key is looked up as an empty
    // one.
    const std::string_view wanted = key ? key : "";
    if (wanted == "FileVersion" || wanted == "ProductVersion") {
        // Static because the caller receives a bare pointer into the text, which has to outlive
        // this call; it is built once, on the first request.
        static const std::string version = versionText(component.library());
        return version.c_str();
    }
    if (wanted == "ProductName" || wanted == "InternalName")
        return component.library().name.c_str();
    // Reached only for keys not answered above, so an entry named "FileVersion" here would have no
    // effect.
    for (const auto& [name, value] : component.moreVersionInfo)
        if (wanted == name)
            return value;
    return nullptr;
}
}
