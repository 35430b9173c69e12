#pragma once

#include "ActiveX_Slider/thumbkeys.h"

#include <QString>

#include <cstdint>

class QWidget;

namespace pennatrixocx {

// What a screen reader needs of a rangeSlider: the control implements it, and what the reader is told
// is built from it alone, so that the two know each other only through this header.
class AccessibleRangeControl {
public:
    // The widget the control is named by and its thumbs belong to.
    virtual QWidget* accessibleFace() = 0;
    virtual QWidget* thumbWidget(ThumbSide side) const = 0;
    // RangeLeft or RangeRight, on the scale from 0 to Range.
    virtual std::int16_t thumbValue(ThumbSide side) const = 0;
    virtual std::int16_t scaleEnd() const = 0;
    // Moves a thumb to value as a pointer move to that value's position would.
    virtual void moveThumbToValue(ThumbSide side, double value) = 0;

protected:
    ~AccessibleRangeControl() = default;
};

// The text a thumb's value is read as, in the units its host sets on the face (kValueTextFormat,
// kValueTextScale); empty without a format.
QString thumbValueText(const QWidget& face, std::int16_t value);

// Makes a screen reader see a rangeSlider as a group named as its host names the control's window
// (QWidget::accessibleName), holding its two thumbs as sliders named "<name> from" and "<name> to",
// whose values are RangeLeft and RangeRight from 0 to Range, read in the host's units
// (QAccessible::Value). Installed once, by the first control.
void installRangeSliderAccessibility();

} // namespace pennatrixocx
