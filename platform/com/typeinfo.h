#pragma once

#include "platform/com/dispatch.h"
#include "platform/com/guid.h"
#include "platform/runtime/variant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::com {

struct ParamInfo {
    std::string name;
    VariantType type = VariantType::Empty;
    bool byRef = false;
};

enum class MemberKind { Method, PropertyGet, PropertyPut };

struct MemberInfo {
    DispId id = kDispIdUnknown;
    std::string name;
    MemberKind kind = MemberKind::Method;
    VariantType type = VariantType::Empty; // property type or method result
    std::vector<ParamInfo> params;
};

enum TypeFlags : std::uint32_t {
    kTypeHidden = 1u << 0,
    kTypeDual = 1u << 1,
    kTypeDispatchable = 1u << 2,
    kTypeControl = 1u << 3,
    kTypeCanCreate = 1u << 4,
};

// An interface (default or event source) as the type library describes it; members in slot order.
class TypeInfo {
public:
    Guid iid;
    std::string name;
    std::uint32_t flags = 0;
    std::vector<MemberInfo> members;

    const MemberInfo* find(DispId id, MemberKind kind) const;
    const MemberInfo* findByName(std::string_view name, MemberKind kind) const; // case-insensitive
};

struct CoClassInfo {
    Guid clsid;
    std::string name;   // e.g. "rangeSlider"
    std::string progId; // e.g. "Pennatrix.rangeSlider"
    std::uint32_t flags = 0;
    Guid defaultInterface;
    Guid defaultSource;
};

enum LibFlags : std::uint32_t {
    kLibControl = 1u << 0,
};

// What a component file carries about itself: registration and tools read it, hosts bind by it.
class TypeLibrary {
public:
    Guid libId;
    std::string name; // e.g. "Pennatrix"
    std::uint16_t majorVersion = 1;
    std::uint16_t minorVersion = 0;
    std::uint32_t lcid = 0x409;
    std::uint32_t flags = 0;
    std::vector<TypeInfo> interfaces;
    std::vector<CoClassInfo> classes;

    const TypeInfo* interfaceById(const Guid& iid) const;
    const CoClassInfo* classById(const Guid& clsid) const;
};

} // namespace platform::com
