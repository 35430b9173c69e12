/*
 * Linear searches through a type library's lists that return the first match, or null, as a
 * pointer into the searched vector, so adding to or destroying that vector can leave the pointer
 * dangling.
 */
#include "platform/com/typeinfo.h"

#include "platform/runtime/text.h"

#include <algorithm>
#include <cctype>

namespace platform::com {

const MemberInfo* TypeInfo::find(DispId id, MemberKind kind) const {
    // The kind is part of the key, so a property's get and put can share one id.
    for (const MemberInfo& member : members)
        if (member.id == id && member.kind == kind)
            return &member;
    return nullptr;
}

const MemberInfo* TypeInfo::findByName(std::string_view wanted, MemberKind kind) const {
    for (const MemberInfo& member : members)
        if (member.kind == kind && equalsIgnoringCase(member.name, wanted))
            return &member;
    return nullptr;
}

const TypeInfo* TypeLibrary::interfaceById(const Guid& iid) const {
    for (const TypeInfo& info : interfaces)
        if (info.iid == iid)
            return &info;
    return nullptr;
}

const CoClassInfo* TypeLibrary::classById(const Guid& clsid) const {
    for (const CoClassInfo& info : classes)
        if (info.clsid == clsid)
            return &info;
    return nullptr;
}

} // namespace platform::com
