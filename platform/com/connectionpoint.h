#pragma once

#include "platform/com/dispatch.h"

#include <cstdint>

namespace platform::com {

// A source of events: a host advises a sink (an IDispatch) and receives each event by its dispatch id.
class IConnectionPoint : public IUnknown {
public:
    static constexpr Guid iid{0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

    virtual Guid interfaceId() const = 0;
    // Returns a cookie > 0, or 0 when the sink was refused.
    virtual std::uint32_t advise(IDispatch* sink) = 0;
    virtual HResult unadvise(std::uint32_t cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

class IConnectionPointContainer : public IUnknown {
public:
    static constexpr Guid iid{0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

    virtual HResult findConnectionPoint(const Guid& iid, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

} // namespace platform::com
