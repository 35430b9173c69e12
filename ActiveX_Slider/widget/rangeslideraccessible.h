#pragma once

#include <pennatrix/rangeslider.h>

namespace Pennatrix {

// What a screen reader is told: the slider is a group of two sliders, "<name> from" and
// "<name> to", named after the widget's accessible name or else its label (a buddy or the label of
// its form row), with the widget's values, minimum and maximum.
void installRangeSliderAccessibility();
// The name the handles are read by: the accessible name, or the label's text without its mnemonic.
QString rangeSliderName(const RangeSlider* slider);
void notifyThumbValue(RangeSlider* slider, RangeSlider::Handle handle);
void notifyThumbFocus(RangeSlider* slider, RangeSlider::Handle handle);

} // namespace Pennatrix
