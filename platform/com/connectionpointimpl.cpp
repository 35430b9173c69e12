#include "platform/com/connectionpointimpl.h"

#include <algorithm>

namespace platform::com {

HResult ConnectionPoint::queryInterface(const Guid& iid, void** object) {
    if (!object)
        return HResult::Pointer;
    *object = nullptr;
    if (iid != IConnectionPoint::iid && iid != IUnknown::iid)
        return HResult::NoInterface;
    *object = static_cast<IConnectionPoint*>(this);
    addRef();
    return HResult::Ok;
}

std::uint32_t ConnectionPoint::advise(IDispatch* sink) {
    if (!sink)
        return 0;
    const std::uint32_t cookie = mNextCookie++;
    mSinks.push_back({cookie, ComPtr<IDispatch>(sink)});
    return cookie;
}

HResult ConnectionPoint::unadvise(std::uint32_t cookie) {
    const auto found = std::ranges::find(mSinks, cookie, &Connection::cookie);
    if (found == mSinks.end())
        return HResult::InvalidArg;
    mSinks.erase(found);
    return HResult::Ok;
}

void ConnectionPoint::fire(DispId id, std::span<DispArg> args) {
    // A sink may unadvise (or advise) while it handles the event: deliver to the sinks of this moment.
    const std::vector<Connection> sinks = mSinks;
    for (const Connection& connection : sinks)
        connection.sink->invoke(id, InvokeKind::Method, args, nullptr, nullptr);
}

} // namespace platform::com
