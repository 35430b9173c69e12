#include "glyph/tallowmark/housesymbol.h"
#include "glyph/tallowmark/tallowmarklibrary.h"
#include "platform/com/classfactoryimpl.h"
#include "platform/com/componentexports.h"
#include "platform/com/componentserver.h"

#include <string_view>

using namespace platform::com;

extern "C" {

HResult DllRegisterServer() {
    return registerComponent(tallowmark::tallowmarkLibrary(),
                             modulePath(reinterpret_cast<const void*>(&DllRegisterServer)));
}

HResult DllUnregisterServer() {
    return unregisterComponent(tallowmark::tallowmarkLibrary());
}

HResult DllGetClassObject(const Guid* clsid, const Guid* iid, void** object) {
    if (!clsid || !iid)
        return HResult::Pointer;
    return classObject<tallowmark::HouseSymbol>(*clsid, *iid, object);
}

HResult DllCanUnloadNow() {
    return canUnloadNow();
}

const TypeLibrary* DllGetTypeLibrary() {
    return &tallowmark::tallowmarkLibrary();
}

const char* DllGetVersionInfo(const char* key) {
    const std::string_view name = key ? key : "";
    if (name == "FileVersion" || name == "ProductVersion")
        return "1.00";
    if (name == "ProductName" || name == "InternalName")
        return "Tallowmark";
    if (name == "OriginalFilename")
        return "Tallowmark.ocx";
    if (name == "FileDescription")
        return "House glyph control";
    return nullptr;
}
}
