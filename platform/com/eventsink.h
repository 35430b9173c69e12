#pragma once

#include "platform/com/comobject.h"
#include "platform/com/dispatch.h"

#include <cstdint>
#include <functional>
#include <span>

namespace platform::com {

class TypeInfo;

// A host's receiver of one source interface's events: each event arrives as (dispatch id, arguments);
// by-reference arguments may be written by the handler. A handler that throws is answered with
// HResult::Exception to the source (which ignores it): hosts route their own errors (runGuarded).
class EventSink final : public ComObject<IDispatch> {
public:
    using Handler = std::function<void(DispId id, std::span<DispArg> args)>;

    // eventInterface: the source interface's description (may be null), for idOfName and typeInfo.
    EventSink(const TypeInfo* eventInterface, Handler handler);

    const TypeInfo* typeInfo() const override { return mInterface; }
    DispId idOfName(std::string_view name) const override;
    HResult invoke(DispId id, InvokeKind kind, std::span<DispArg> args, Variant* result,
                   ExceptionInfo* error) override;

private:
    const TypeInfo* mInterface;
    Handler mHandler;
};

// Connects sink to source's connection point for eventIid; returns the cookie.
// Throws RuntimeError(ObjectRequired) when the source has no such event interface.
std::uint32_t advise(IUnknown* source, const Guid& eventIid, IDispatch* sink);
void unadvise(IUnknown* source, const Guid& eventIid, std::uint32_t cookie);

} // namespace platform::com
