#pragma once

#include "platform/com/unknown.h"

#include <QLineF>

class QWidget;

namespace pennatrixocx {

// A look inside one rangeSlider for tests and tools: its thumbs and track as the constituent
// controls hold them (Left in twips, fractions included). It is no part of the type library.
class IRangeSliderConstituents : public platform::com::IUnknown {
public:
    static constexpr platform::com::Guid iid{
        0x009DD690, 0x074B, 0x4564, {0x98, 0xA6, 0x03, 0xC6, 0x79, 0x54, 0x53, 0xDC}};

    enum class Thumb { Left, Right };

    // The thumb's widget, which receives its pointer events.
    virtual QWidget* thumb(Thumb which) = 0;
    virtual float thumbLeft(Thumb which) = 0;
    // Moves the thumb as a drag would, without raising anything.
    virtual void setThumbLeft(Thumb which, float left) = 0;
    // Line1 from (X1, Y1) to (X2, Y2), in twips of the frame.
    virtual QLineF track() = 0;

protected:
    ~IRangeSliderConstituents() = default;
};

} // namespace pennatrixocx
