#pragma once

#include <pennatrix/rangeslider.h>

#include "ActiveX_Slider/widget/spanvalues.h"

#include <QStyleOptionSlider>

#include <optional>

class QPainter;

namespace Pennatrix {

// What a key or a click in the groove asks of a handle, as QAbstractSlider's actions do.
enum class SliderAction { StepAdd, StepSub, PageAdd, PageSub, ToMinimum, ToMaximum };

// A slider's state and the rules that act on it: the geometry of its handles, the moves and the
// signals they send, and its painting. The widget routes its events here.
class RangeSliderPrivate {
public:
    explicit RangeSliderPrivate(RangeSlider* slider)
        : q(slider) {}

    using Handle = RangeSlider::Handle;

    bool horizontal() const { return orientation == Qt::Horizontal; }
    int pick(QPoint point) const { return horizontal() ? point.x() : point.y(); }
    bool upsideDown() const;
    int position(Handle handle) const {
        return handle == Handle::UpperHandle ? positions.upper() : positions.lower();
    }

    QStyleOptionSlider option(Handle handle) const;

    // The pixels along the axis that a handle's leading edge may take, and the handle's length.
    struct Track {
        int start = 0;
        int span = 0;
        int handleLength = 0;
    };

    Track track() const;

    int valueAt(int pixel) const;

    QRect handleRect(Handle handle) const;

    // Between the two handles, across the whole widget: where a press takes hold of both.
    QRect spanRect() const;

    std::optional<Handle> handleAt(QPoint point) const;

    // Every signal is sent with a guard: a slot may delete the slider, and then nothing more is
    // touched. Returns whether the slider is still there.
    bool announce(const SpanValues& before);

    // A change made from code: the shown positions follow the values at once.
    bool setValues(const SpanValues& next);

    bool commit();

    // A move by the user or through the position properties: while a handle is held it is a
    // sliderMoved, and the values follow unless tracking is off.
    bool moveTo(const SpanValues& next);

    bool moveHandle(Handle handle, int value);

    bool trigger(Handle handle, SliderAction action);

    int maximumDragDistance() const;

    void setHovered(std::optional<Handle> handle);

    void paintStyled(QPainter& painter) const;

    void paintClassic(QPainter& painter) const;

    void updatePolicy();

    RangeSlider* q;
    SpanValues values;
    SpanValues positions;
    int singleStep = 1;
    int pageStep = 10;
    bool tracking = true;
    Qt::Orientation orientation = Qt::Horizontal;
    bool invertedAppearance = false;
    bool invertedControls = false;
    QSlider::TickPosition tickPosition = QSlider::NoTicks;
    int tickInterval = 0;
    RangeSlider::Look look = RangeSlider::StyleLook;
    Handle current = Handle::LowerHandle;
    std::optional<Handle> pressed;
    std::optional<Handle> hovered;
    // Where the pointer took hold: its offset into a held handle, or, for the span, its pixel and
    // the positions then.
    int pressOffset = 0;
    int pressPixel = 0;
    SpanValues pressPositions;
    double wheelRemainder = 0;
};

} // namespace Pennatrix
