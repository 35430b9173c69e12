#pragma once

#include "platform/com/comptr.h"
#include "platform/com/dispatch.h"

#include <cstdint>
#include <string_view>

namespace brellix {

inline constexpr std::string_view kRangeSliderProgId = "Pennatrix.rangeSlider";

// Typed, late-bound access to a hosted rangeSlider through its dispatch interface.
class RangeSliderRef {
public:
    static constexpr platform::com::DispId kDispIdRangeRight = 0x68030000;
    static constexpr platform::com::DispId kDispIdRangeLeft = 0x68030001;
    static constexpr platform::com::DispId kDispIdRange = 0x68030002;
    static constexpr platform::com::DispId kDispIdChanged = 1;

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
