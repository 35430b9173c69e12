#pragma once

#include "platform/com/unknown.h"
#include "platform/runtime/variant.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::com {

using DispId = std::int32_t;
constexpr DispId kDispIdUnknown = -1;

enum class InvokeKind { Method, PropertyGet, PropertyPut };

// One argument of an invocation; a by-reference argument may be written by the callee.
struct DispArg {
    Variant value;
    bool byRef = false;
};

// What a failed invocation tells its caller, for the caller's error message.
struct ExceptionInfo {
    std::string source;
    std::string description;
};

class TypeInfo;

// Late-bound access: properties got and put, methods and events invoked, by dispatch id.
class IDispatch : public IUnknown {
public:
    static constexpr Guid iid{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

    // The description of this object's default (or event) interface, from its component's type library.
    virtual const TypeInfo* typeInfo() const = 0;
    // Name to dispatch id, case-insensitive; kDispIdUnknown when there is no such member.
    virtual DispId idOfName(std::string_view name) const = 0;
    // A put passes the new value as args[0]; a get writes *result.
    virtual HResult invoke(DispId id, InvokeKind kind, std::span<DispArg> args, Variant* result,
                           ExceptionInfo* error) = 0;

protected:
    ~IDispatch() = default;
};

} // namespace platform::com
