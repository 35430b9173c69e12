#pragma once

#include "platform/com/comptr.h"
#include "platform/com/connectionpoint.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace platform::com {

// The event source of one outgoing interface, a part of its owner object: it shares the owner's
// reference count, so a host holding the connection point keeps the owner alive. Tens of thousands of
// glyphs have one each, so it is kept small: the interface id is referred to, not copied (a constant
// of the component that outlives every point), and sinks past the first are kept apart.
class ConnectionPoint final : public IConnectionPoint {
public:
    ConnectionPoint(IUnknown& owner, const Guid& eventInterface)
        : mOwner(owner)
        , mInterface(&eventInterface) {}
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    HResult queryInterface(const Guid& iid, void** object) override;
    std::uint32_t addRef() override { return mOwner.addRef(); }
    std::uint32_t release() override { return mOwner.release(); }

    Guid interfaceId() const override { return *mInterface; }
    std::uint32_t advise(IDispatch* sink) override;
    HResult unadvise(std::uint32_t cookie) override;

    // Delivers an event synchronously to every advised sink, in the order they were advised.
    // By-reference arguments are the caller's: what a sink writes stays in args.
    void fire(DispId id, std::span<DispArg> args);

    std::size_t sinkCount() const { return (mFirstSink ? 1 : 0) + (mMore ? mMore->size() : 0); }

private:
    struct Connection {
        std::uint32_t cookie = 0;
        ComPtr<IDispatch> sink;
    };

    IUnknown& mOwner;
    const Guid* mInterface;
    // The first sink advised and still connected, then the later ones in order: a source with one
    // sink, as each of tens of thousands of glyphs has, needs no allocation for it.
    ComPtr<IDispatch> mFirstSink;
    std::uint32_t mFirstCookie = 0;
    std::uint32_t mNextCookie = 1;
    std::unique_ptr<std::vector<Connection>> mMore;
};

} // namespace platform::com
