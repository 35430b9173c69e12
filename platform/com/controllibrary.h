#pragma once

#include "platform/com/typeinfo.h"

#include <string>
#include <vector>

namespace platform::com {

// What a component file with one control class says in its type library: the class, its dual
// default interface ("_" and the class name) and its event interface ("__" and the class name).
struct ControlClassInfo {
    Guid libId;
    std::string libraryName; // the ProgID is libraryName.className
    Guid clsid;
    std::string className;
    Guid defaultIid;
    std::vector<MemberInfo> members; // in slot order
    Guid eventsIid;
    std::vector<MemberInfo> events;
};

// The library of that one class, version 1.0, marked as holding controls.
TypeLibrary controlLibrary(ControlClassInfo control);

// A property's get and then its put, whose one parameter has the property's type.
void addProperty(std::vector<MemberInfo>& members, DispId id, const char* name, VariantType type,
                 const char* parameter = "value");

} // namespace platform::com
