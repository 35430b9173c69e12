/*
 * Brings events from the elements of a control array to one handler, along with the index of the
 * element that fired. An event comes either through a per-element sink, which adds its stored
 * index, or straight to the array's receiver with the index as first argument. Both paths meet in
 * deliver, which calls the handler and turns a standard exception into a result code.
 */
#include "platform/com/arrayeventsink.h"

#include "platform/com/dispatchtable.h"
#include "platform/runtime/objectpool.h"

#include <exception>

namespace platform::com {

namespace {

// One element's sink: its index and the array's receiver, nothing more.
class ElementSink final : public ComObject<IDispatch> {
public:
    ElementSink(ComPtr<ArrayEventSink> array, std::int16_t index)
        : mArray(std::move(array))
        , mIndex(index) {}

    // Made by the tens of thousands, one per element: stored side by side.
    static void* operator new(std::size_t size);
    static void operator delete(void* object) noexcept;

    const TypeInfo* typeInfo() const override { return mArray->eventInterface(); }
    DispId idOfName(std::string_view name) const override {
        const TypeInfo* events = mArray->eventInterface();
        return events ? DispatchTable(*events).idOfName(name) : kDispIdUnknown;
    }
    HResult invoke(DispId id, InvokeKind kind, std::span<DispArg> args, Variant* /*result*/,
                   ExceptionInfo* error) override {
        return mArray->deliver(mIndex, id, kind, args, error);
    }

private:
    ComPtr<ArrayEventSink> mArray;
    std::int16_t mIndex;
};

ObjectPool& elementSinkStorage() {
    // Never destroyed: a sink released while statics are torn down still has its storage.
    static ObjectPool& storage = *new ObjectPool(sizeof(ElementSink), 4096);
    return storage;
}

// The class is final: every allocation is one sink.
void* ElementSink::operator new(std::size_t) {
    return elementSinkStorage().allocate();
}

// Runs after the destructor, so the sink has already dropped its reference to the receiver when
// its slot goes back to the pool.
void ElementSink::operator delete(void* object) noexcept {
    elementSinkStorage().release(object);
}

} // namespace

ArrayEventSink::ArrayEventSink(const TypeInfo* eventInterface, Handler handler)
    : mInterface(eventInterface)
    , mHandler(std::move(handler)) {}

ComPtr<IDispatch> ArrayEventSink::sinkFor(std::int16_t index) {
    // The receiver must already be held by a ComPtr: its count starts at zero, so if the sink had
    // the only reference, releasing the sink would delete the receiver.
    return ComPtr<IDispatch>(new ElementSink(ComPtr<ArrayEventSink>(this), index));
}

DispId ArrayEventSink::idOfName(std::string_view name) const {
    return mInterface ? DispatchTable(*mInterface).idOfName(name) : kDispIdUnknown;
}

HResult ArrayEventSink::invoke(DispId id, InvokeKind kind, std::span<DispArg> args, Variant* /*result*/,
                               ExceptionInfo* error) {
    if (args.empty())
        return HResult::BadParamCount;
    if (args[0].value.type() != VariantType::Integer)
        return HResult::TypeMismatch;
    // The tag is cut off, so the handler sees the same arguments on either path: (7, x, y) is
    // delivered as index 7 with (x, y).
    return deliver(args[0].value.toInt16(), id, kind, args.subspan(1), error);
}

HResult ArrayEventSink::deliver(std::int16_t index, DispId id, InvokeKind kind, std::span<DispArg> args,
                                ExceptionInfo* error) {
    if (kind != InvokeKind::Method)
        return HResult::MemberNotFound;
    try {
        // With an empty handler the event is dropped and still answered with Ok.
        if (mHandler)
            mHandler(index, id, args);
        return HResult::Ok;
    } catch (const std::exception& e) {
        // A caller that passes no error record still gets the Exception result, only without the
        // text.
        if (error)
            error->description = e.what();
        return HResult::Exception;
    }
}

} // namespace platform::com
