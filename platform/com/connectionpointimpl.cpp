/*
 * Keeps the connected sinks of one event source and calls them in the order they connected. The
 * first sink has its own slot and the others go to a vector made on demand; that slot is empty
 * only while the vector is empty too.
 */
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
    // Testing the vector as well keeps a new sink from getting ahead of older ones.
    if (!mFirstSink && (!mMore || mMore->empty())) {
        mFirstSink = ComPtr<IDispatch>(sink);
        mFirstCookie = cookie;
        return cookie;
    }
    if (!mMore)
        mMore = std::make_unique<std::vector<Connection>>();
    mMore->push_back({cookie, ComPtr<IDispatch>(sink)});
    return cookie;
}

HResult ConnectionPoint::unadvise(std::uint32_t cookie) {
    if (mFirstSink && mFirstCookie == cookie) {
        mFirstSink = {};
        mFirstCookie = 0;
        // The oldest remaining sink moves up: with cookies 1, 2 and 3, removing 1 puts 2 in the
        // slot and leaves 3 in the vector.
        if (mMore && !mMore->empty()) {
            mFirstSink = std::move(mMore->front().sink);
            mFirstCookie = mMore->front().cookie;
            mMore->erase(mMore->begin());
        }
        return HResult::Ok;
    }
    if (!mMore)
        return HResult::InvalidArg;
    const auto found = std::ranges::find(*mMore, cookie, &Connection::cookie);
    if (found == mMore->end())
        return HResult::InvalidArg;
    mMore->erase(found);
    return HResult::Ok;
}

void ConnectionPoint::fire(DispId id, std::span<DispArg> args) {
    // A sink may unadvise (or advise) while it handles the event: deliver to the sinks of this moment.
    const ComPtr<IDispatch> first = mFirstSink;
    // The copies hold references, so a sink disconnected during the event stays alive and still
    // receives it; one added meanwhile waits for the next event.
    const std::vector<Connection> more = mMore ? *mMore : std::vector<Connection>();
    if (first)
        first->invoke(id, InvokeKind::Method, args, nullptr, nullptr);
    for (const Connection& connection : more)
        connection.sink->invoke(id, InvokeKind::Method, args, nullptr, nullptr);
}

} // namespace platform::com
