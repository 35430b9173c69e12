#pragma once

#include "platform/com/comobject.h"
#include "platform/com/comptr.h"
#include "platform/com/dispatch.h"

#include <cstdint>
#include <functional>
#include <span>

namespace platform::com {

class TypeInfo;

// A host's receiver of one source interface's events from every element of a control array, with
// one handler for the whole array that is told the element's index. Where the elements' class tags
// the events of many instances (IEventColumns), this receiver is that one sink, and an event arrives
// with the index as its first argument; otherwise each element's source is advised a sink of its own
// that holds only the index and this receiver. A handler that throws is answered with
// HResult::Exception, as EventSink answers it. It lives on the thread of the array it serves, whose
// every element holds a reference to it: its references are counted without atomic instructions.
class ArrayEventSink final : public OneThreadComObject<IDispatch> {
public:
    using Handler = std::function<void(std::int16_t index, DispId id, std::span<DispArg> args)>;

    // eventInterface: the source interface's description (may be null), for idOfName and typeInfo.
    ArrayEventSink(const TypeInfo* eventInterface, Handler handler);

    // The sink to advise to element index's source; it keeps this receiver alive.
    ComPtr<IDispatch> sinkFor(std::int16_t index);

    const TypeInfo* eventInterface() const { return mInterface; }

    // An event tagged with the element's index: args[0] is the index, the event's own arguments follow.
    const TypeInfo* typeInfo() const override { return mInterface; }
    DispId idOfName(std::string_view name) const override;
    HResult invoke(DispId id, InvokeKind kind, std::span<DispArg> args, Variant* result,
                   ExceptionInfo* error) override;

    HResult deliver(std::int16_t index, DispId id, InvokeKind kind, std::span<DispArg> args,
                    ExceptionInfo* error);

private:
    const TypeInfo* mInterface;
    Handler mHandler;
};

} // namespace platform::com
