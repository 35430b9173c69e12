/*
 * Wraps a counted reference to a slider's dispatch interface and gives its properties typed access
 * by dispatch id, so copies of the wrapper speak to the same control.
 */
#pragma once

#include "ActiveX_Slider/pennatrixids.h"
#include "platform/com/comptr.h"
#include "platform/com/dispatch.h"

#include <cstdint>

namespace brellix {

// Typed, late-bound access to a hosted rangeSlider through its dispatch interface.
class RangeSliderRef {
public:
    static constexpr platform::com::DispId kDispIdRangeRight = pennatrixocx::kDispRangeRight;
    static constexpr platform::com::DispId kDispIdRangeLeft = pennatrixocx::kDispRangeLeft;
    static constexpr platform::com::DispId kDispIdRange = pennatrixocx::kDispRange;
    // The id of an event, unlike the three property ids above; the window's event sink compares
    // incoming ids with it.
    static constexpr platform::com::DispId kDispIdChanged = pennatrixocx::kDispChanged;

    // Holds no slider until one is assigned, so the accessors must not be used before that.
    RangeSliderRef() = default;
    explicit RangeSliderRef(platform::com::ComPtr<platform::com::IDispatch> slider)
        : mSlider(std::move(slider)) {}

    platform::com::IDispatch* dispatch() const { return mSlider.get(); }

    std::int16_t range() const;
    void setRange(std::int16_t range) const;
    std::int16_t rangeLeft() const;
    void setRangeLeft(std::int16_t value) const;
    std::int16_t rangeRight() const;
    void setRangeRight(std::int16_t value) const;

private:
    platform::com::ComPtr<platform::com::IDispatch> mSlider;
};

} // namespace brellix
