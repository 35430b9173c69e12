#pragma once

#include "platform/com/dispatch.h"

#include <cstdint>
#include <span>

namespace platform::com {

// Optional on the class object of a class whose instances come by the tens of thousands: the events
// of many instances delivered to one sink of the host, each event told which instance raised it by a
// tag the host chose, so that a host needs no sink and the instance no connection point of its own.
class IEventColumns : public IUnknown {
public:
    static constexpr Guid iid{0x5E1A0C05, 0x7B2D, 0x4C5E, {0x9A, 0x11, 0x3F, 0x6B, 0x21, 0x0D, 0x4E, 0x01}};

    // From now on instances[k] raises each event of the source interface eventIid to sink as well, the
    // arguments led by tags[k] (16-bit, by reference), as a control array's event handler receives its
    // element's index; a null sink ends that. Replaces any tagged sink the instance had; sinks advised
    // to its connection point stay. Stops at the first failure, with the instances before it advised:
    // InvalidArg for an instance of another class (or a count mismatch), NoInterface for an interface
    // the class does not raise.
    virtual HResult adviseTagged(const Guid& eventIid, std::span<IDispatch* const> instances,
                                 std::span<const std::int16_t> tags, IDispatch* sink) = 0;

protected:
    ~IEventColumns() = default;
};

} // namespace platform::com
