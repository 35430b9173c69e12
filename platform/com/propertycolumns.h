#pragma once

#include "platform/com/dispatch.h"

#include <cstdint>
#include <span>

namespace platform::com {

// Optional on the class object of a class whose instances come by the tens of thousands: one
// property of many instances written in one call, each instance exactly as its own put would leave
// it (the same value read back, the same repaint), without a late-bound call per instance.
// Every call stops at the first failure, with the instances before it written: InvalidArg for an
// instance of another class (or a count mismatch), the put's own result otherwise.
class IPropertyColumns : public IUnknown {
public:
    static constexpr Guid iid{0x5E1A0C08, 0x7B2D, 0x4C5E, {0x9A, 0x11, 0x3F, 0x6B, 0x21, 0x0D, 0x4E, 0x08}};

    // Property id of instances[k] := values[k] for k in order, for a property of type double.
    virtual HResult putDoubles(DispId id, std::span<IDispatch* const> instances,
                               std::span<const double> values, ExceptionInfo* error) = 0;
    // The same for a property of type 16-bit integer.
    virtual HResult putInt16s(DispId id, std::span<IDispatch* const> instances,
                              std::span<const std::int16_t> values, ExceptionInfo* error) = 0;
    // Property id of every instance := value, as a put of value on each in turn would leave it.
    virtual HResult putSame(DispId id, std::span<IDispatch* const> instances, const Variant& value,
                            ExceptionInfo* error) = 0;
    // values[k] := property id of instances[k], as a get of each would read it, for a property of type
    // 16-bit integer; NotImplemented, with nothing read, for a property the class does not read so.
    virtual HResult getInt16s(DispId id, std::span<IDispatch* const> instances,
                              std::span<std::int16_t> values) = 0;

protected:
    ~IPropertyColumns() = default;
};

} // namespace platform::com
