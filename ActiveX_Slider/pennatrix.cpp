#include "pennatrixlibrary.h"
#include "rangesliderobject.h"

#include "platform/com/classfactoryimpl.h"
#include "platform/com/componentexports.h"
#include "platform/com/componentserver.h"

#include <string_view>

using namespace platform::com;

extern "C" {

HResult DllRegisterServer() {
    return registerComponent(pennatrix::pennatrixLibrary(),
                             modulePath(reinterpret_cast<const void*>(&DllRegisterServer)));
}

HResult DllUnregisterServer() {
    return unregisterComponent(pennatrix::pennatrixLibrary());
}

HResult DllGetClassObject(const Guid* clsid, const Guid* iid, void** object) {
    if (!clsid || !iid)
        return HResult::Pointer;
    return classObject<pennatrix::RangeSliderObject>(*clsid, *iid, object);
}

HResult DllCanUnloadNow() {
    return canUnloadNow();
}

const TypeLibrary* DllGetTypeLibrary() {
    return &pennatrix::pennatrixLibrary();
}

// The version block. The toolbox image is the resource :/Pennatrix/rangeSlider.xpm.
const char* DllGetVersionInfo(const char* key) {
    const std::string_view wanted = key ? key : "";
    if (wanted == "FileVersion" || wanted == "ProductVersion")
        return "1.00";
    if (wanted == "ProductName" || wanted == "InternalName")
        return "Pennatrix";
    return nullptr;
}
}
