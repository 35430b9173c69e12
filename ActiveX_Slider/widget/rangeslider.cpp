#include <pennatrix/rangeslider.h>

#include "ActiveX_Slider/rangeslider.h"

#include <QResizeEvent>

#include <algorithm>
#include <limits>
#include <utility>

namespace Pennatrix {

using pennatrix::ThumbSide;

namespace {

std::int16_t toInt16(int value) {
    return static_cast<std::int16_t>(std::clamp(value, int(std::numeric_limits<std::int16_t>::min()),
                                                int(std::numeric_limits<std::int16_t>::max())));
}

} // namespace

// The face holds the component's own user control: one set of thumbs, rules and painting for both.
class RangeSliderPrivate {
public:
    explicit RangeSliderPrivate(RangeSlider* face)
        : q(face)
        , control(new pennatrix::RangeSlider(face)) {
        control->setChangedHandler([this](std::int16_t left, std::int16_t right) {
            Q_EMIT q->valuesChanged(left, right);
            announceValues();
        });
    }

    void place(ThumbSide side, int value) {
        if (const auto left = control->leftForValue(side, toInt16(value)))
            control->placeThumb(side, *left);
    }

    // The NOTIFY signals, for every change of a value whatever its cause.
    void announceValues() {
        const int lower = control->rangeLeft();
        const int upper = control->rangeRight();
        const bool lowerMoved = lower != announcedLower;
        const bool upperMoved = upper != announcedUpper;
        announcedLower = lower;
        announcedUpper = upper;
        if (lowerMoved)
            Q_EMIT q->lowerValueChanged(lower);
        if (upperMoved)
            Q_EMIT q->upperValueChanged(upper);
    }

    RangeSlider* q;
    pennatrix::RangeSlider* control;
    int announcedLower = 0;
    int announcedUpper = 0;
};

RangeSlider::RangeSlider(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<RangeSliderPrivate>(this)) {
    // The frame is never resized: a larger widget shows the control's background beside it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(d->control);
    resize(sizeHint());
}

RangeSlider::~RangeSlider() = default;

int RangeSlider::range() const {
    return d->control->range();
}

int RangeSlider::lowerValue() const {
    return d->control->rangeLeft();
}

int RangeSlider::upperValue() const {
    return d->control->rangeRight();
}

QSize RangeSlider::sizeHint() const {
    return d->control->sizeHint();
}

QSize RangeSlider::minimumSizeHint() const {
    return sizeHint();
}

void RangeSlider::setRange(int range) {
    const std::int16_t value = toInt16(range);
    if (value == d->control->range())
        return;
    d->control->setRange(value);
    Q_EMIT rangeChanged(value);
    d->announceValues();
}

void RangeSlider::setLowerValue(int value) {
    if (toInt16(value) == lowerValue())
        return;
    d->place(ThumbSide::Left, value);
    d->announceValues();
}

void RangeSlider::setUpperValue(int value) {
    if (toInt16(value) == upperValue())
        return;
    d->place(ThumbSide::Right, value);
    d->announceValues();
}

void RangeSlider::setValues(int lower, int upper) {
    if (lower > upper)
        std::swap(lower, upper);
    // The thumb that moves away from the other goes first, so that neither stops the other on its way.
    const bool upperFirst = toInt16(lower) > upperValue();
    if (upperFirst)
        d->place(ThumbSide::Right, upper);
    if (toInt16(lower) != lowerValue())
        d->place(ThumbSide::Left, lower);
    if (!upperFirst && toInt16(upper) != upperValue())
        d->place(ThumbSide::Right, upper);
    d->announceValues();
}

void RangeSlider::resizeEvent(QResizeEvent* event) {
    d->control->resize(event->size());
}

} // namespace Pennatrix
