#pragma once

#include "platform/com/dispatch.h"
#include "platform/com/typeinfo.h"

#include <cstdint>
#include <span>

namespace platform::com {

// The name and type side of an IDispatch implementation, answered from the component's own type
// library; the component's invoke switches on its dispatch id constants.
class DispatchTable {
public:
    explicit DispatchTable(const TypeInfo& info)
        : mInfo(&info) {}

    const TypeInfo* typeInfo() const { return mInfo; }
    DispId idOfName(std::string_view name) const;

    // The argument of a put converted to a 16-bit integer; Overflow or TypeMismatch with a
    // description naming the member when it does not convert.
    HResult int16Argument(DispId id, std::span<DispArg> args, std::int16_t& value,
                          ExceptionInfo* error) const;

    // The status for a member this object does not have, or a wrong invocation kind.
    static HResult memberNotFound() { return HResult::MemberNotFound; }

private:
    const TypeInfo* mInfo;
};

} // namespace platform::com
