/*
 * Reads and writes the range and the two thumb values of a slider by dispatch id; every call goes
 * to the control, so no value is cached here.
 */
#include "app/window/rangesliderref.h"

#include "platform/com/propertyaccess.h"

namespace brellix {

using platform::Variant;
using platform::com::getProperty;
using platform::com::putProperty;

std::int16_t RangeSliderRef::range() const {
    return getProperty(mSlider.get(), kDispIdRange).toInt16();
}

void RangeSliderRef::setRange(std::int16_t range) const {
    // The setters can be const because they change the control and not the pointer held here.
    putProperty(mSlider.get(), kDispIdRange, Variant(range));
}

std::int16_t RangeSliderRef::rangeLeft() const {
    return getProperty(mSlider.get(), kDispIdRangeLeft).toInt16();
}

void RangeSliderRef::setRangeLeft(std::int16_t value) const {
    putProperty(mSlider.get(), kDispIdRangeLeft, Variant(value));
}

std::int16_t RangeSliderRef::rangeRight() const {
    return getProperty(mSlider.get(), kDispIdRangeRight).toInt16();
}

void RangeSliderRef::setRangeRight(std::int16_t value) const {
    putProperty(mSlider.get(), kDispIdRangeRight, Variant(value));
}

} // namespace brellix
