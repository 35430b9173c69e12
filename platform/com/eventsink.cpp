/*
 * Connects a host's handler to the events of a source object. advise finds the source's connection
 * point for an interface and registers the sink there; from then on the source calls invoke, which
 * passes id and arguments to the handler. The cookie from advise is what unadvise needs, with the
 * same source and interface.
 */
#include "platform/com/eventsink.h"

#include "platform/com/connectionpoint.h"
#include "platform/com/dispatchtable.h"
#include "platform/runtime/runtimeerror.h"

#include <exception>

namespace platform::com {

EventSink::EventSink(const TypeInfo* eventInterface, Handler handler)
    : mInterface(eventInterface)
    , mHandler(std::move(handler)) {}

DispId EventSink::idOfName(std::string_view name) const {
    // The table is a temporary that only points at the interface description.
    return mInterface ? DispatchTable(*mInterface).idOfName(name) : kDispIdUnknown;
}

HResult EventSink::invoke(DispId id, InvokeKind kind, std::span<DispArg> args, Variant* /*result*/,
                          ExceptionInfo* error) {
    // Events arrive as method calls; a sink has no properties to get or put.
    if (kind != InvokeKind::Method)
        return HResult::MemberNotFound;
    try {
        // An empty handler accepts the event and does nothing, since calling an empty
        // std::function would throw.
        if (mHandler)
            mHandler(id, args);
        return HResult::Ok;
    } catch (const std::exception& e) {
        if (error)
            error->description = e.what();
        return HResult::Exception;
    }
}

namespace {

// A null source, a source without connection points and an unknown interface all leave point null
// and end in the same error.
ComPtr<IConnectionPoint> connectionPoint(IUnknown* source, const Guid& eventIid) {
    ComPtr<IConnectionPointContainer> container;
    if (source)
        source->queryInterface(IConnectionPointContainer::iid, container.putVoid());
    ComPtr<IConnectionPoint> point;
    if (container)
        container->findConnectionPoint(eventIid, point.put());
    if (!point)
        throw RuntimeError(ErrorKind::ObjectRequired,
                           "The object raises no events of the interface " + eventIid.toString());
    return point;
}

} // namespace

std::uint32_t advise(IUnknown* source, const Guid& eventIid, IDispatch* sink) {
    const std::uint32_t cookie = connectionPoint(source, eventIid)->advise(sink);
    // Zero is no valid cookie; it reports that the sink was not taken.
    if (cookie == 0)
        throw RuntimeError(ErrorKind::ObjectRequired,
                           "The object refused the event sink for the interface " + eventIid.toString());
    return cookie;
}

void unadvise(IUnknown* source, const Guid& eventIid, std::uint32_t cookie) {
    connectionPoint(source, eventIid)->unadvise(cookie);
}

} // namespace platform::com
