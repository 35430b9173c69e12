/*
 * Builds the type library description of a component file with a single control: its default
 * interface, its event interface and the class that ties them together.
 */
#include "platform/com/controllibrary.h"

#include <utility>

namespace platform::com {

TypeLibrary controlLibrary(ControlClassInfo control) {
    TypeLibrary library;
    library.libId = control.libId;
    library.name = control.libraryName;
    library.flags = kLibControl;
    // For library "Pennatrix" and class "rangeSlider" this gives "_rangeSlider", "__rangeSlider"
    // and the ProgID "Pennatrix.rangeSlider". The members are moved, as control is a private copy.
    library.interfaces = {TypeInfo{control.defaultIid, "_" + control.className,
                                   kTypeDual | kTypeHidden | kTypeDispatchable, std::move(control.members)},
                          TypeInfo{control.eventsIid, "__" + control.className,
                                   kTypeHidden | kTypeDispatchable, std::move(control.events)}};
    library.classes = {CoClassInfo{control.clsid, control.className,
                                   control.libraryName + "." + control.className,
                                   kTypeControl | kTypeCanCreate, control.defaultIid, control.eventsIid}};
    return library;
}

void addProperty(std::vector<MemberInfo>& members, DispId id, const char* name, VariantType type,
                 const char* parameter) {
    // Getter and setter share one id and name, so only the member kind tells them apart.
    members.push_back(MemberInfo{id, name, MemberKind::PropertyGet, type, {}});
    members.push_back(
        MemberInfo{id, name, MemberKind::PropertyPut, type, {ParamInfo{parameter, type, false}}});
}

} // namespace platform::com
