#pragma once

namespace pennatrix {

// Makes a screen reader see a rangeSlider as a group named as its host names the control's window
// (QWidget::accessibleName), holding its two thumbs as sliders named "<name> from" and "<name> to",
// whose values are RangeLeft and RangeRight from 0 to Range. Installed once, by the first control.
void installRangeSliderAccessibility();

} // namespace pennatrix
