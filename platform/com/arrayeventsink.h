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
// one handler for the whole array that is told the element's index. Each element's source is
// advised a sink of its own that holds only the index and this receiver, so that tens of thousands
// of elements cost a few bytes each and no handler each. A handler that throws is answered with
// HResult::Exception, as EventSink answers it.
class ArrayEventSink final : public ComObject<IUnknown> {
public:
    using Handler = std::function<void(std::int16_t index, DispId id, std::span<DispArg> args)>;

    // eventInterface: the source interface's description (may be null), for idOfName and typeInfo.
    ArrayEventSink(const TypeInfo* eventInterface, Handler handler);

    // The sink to advise to element index's source; it keeps this receiver alive.
    ComPtr<IDispatch> sinkFor(std::int16_t index);

    const TypeInfo* eventInterface() const { return mInterface; }
    HResult deliver(std::int16_t index, DispId id, InvokeKind kind, std::span<DispArg> args,
                    ExceptionInfo* error);

private:
    const TypeInfo* mInterface;
    Handler mHandler;
};

} // namespace platform::com
