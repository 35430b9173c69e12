/*
 * Holds the slider's state, its geometry and its painting. Moves by the user run from trigger() or
 * moveHandle() to moveTo(), which changes the positions, and on to commit(), which copies them to
 * the values; setValues() replaces both sets. Both ways end in announce(), which emits the
 * signals. Functions returning bool give false when a slot has deleted the slider, and this object
 * with it, so a caller must then touch no member. Painting and hit testing share handleRect(), so
 * a handle is hit where it is drawn.
 */
#include "ActiveX_Slider/widget/rangesliderprivate.h"

#include "ActiveX_Slider/widget/classiclook.h"
#include "ActiveX_Slider/widget/rangeslideraccessible.h"

#include <QPainter>
#include <QPointer>
#include <QStyle>

#include <cstdlib>

namespace Pennatrix {

namespace {

// How far the pointer may leave the widget during a drag before the handles go back to where they
// were pressed, for styles that set no limit of their own (QWindowsStyle's distance).
constexpr int kDefaultDragDistance = 150;

} // namespace

// True when the maximum lies at the low pixel end. A horizontal slider is turned by an inverted
// appearance or by right-to-left layout, and the two together cancel out. Vertical pixels grow
// downwards, so a vertical slider is upside down by default to have its minimum at the bottom.
bool RangeSliderPrivate::upsideDown() const {
    return horizontal() ? invertedAppearance != (q->layoutDirection() == Qt::RightToLeft)
                        : !invertedAppearance;
}

// Describes the slider to the style as an ordinary one with a single handle, the given one.
// Calling it once per handle lets any QSlider style measure and draw both.
QStyleOptionSlider RangeSliderPrivate::option(Handle handle) const {
    QStyleOptionSlider option;
    option.initFrom(q);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = orientation;
    option.minimum = values.minimum();
    option.maximum = values.maximum();
    option.tickPosition = tickPosition;
    option.tickInterval = tickInterval;
    option.upsideDown = upsideDown();
    // The appearance is inverted through upsideDown, as QSlider does it.
    option.direction = Qt::LeftToRight;
    // The style places the handle by its position, which may be ahead of the value during a drag.
    option.sliderPosition = position(handle);
    option.sliderValue = handle == Handle::UpperHandle ? values.upper() : values.lower();
    option.singleStep = singleStep;
    option.pageStep = pageStep;
    if (horizontal())
        option.state |= QStyle::State_Horizontal;
    // initFrom() sets the focus for the whole widget; here it is left to the current handle, so
    // one focus mark is drawn.
    if (handle != current)
        option.state &= ~QStyle::State_HasFocus;
    // The pointer being over the widget does not mean that it is over this handle, so the flag is
    // set again below for the hovered one.
    option.state &= ~QStyle::State_MouseOver;
    // Holding the span shows both handles as pressed.
    if (pressed && (*pressed == handle || *pressed == Handle::SpanHandle)) {
        option.activeSubControls = QStyle::SC_SliderHandle;
        option.state |= QStyle::State_Sunken;
    } else if (hovered == handle) {
        option.activeSubControls = QStyle::SC_SliderHandle;
        option.state |= QStyle::State_MouseOver;
    }
    return option;
}

// Gives the pixel range for the start of a handle, not for the pointer. The handle's length is
// therefore taken off the groove, and the span is 0 when the widget is too short.
RangeSliderPrivate::Track RangeSliderPrivate::track() const {
    if (look == RangeSlider::ClassicLook) {
        const int length = horizontal() ? q->width() : q->height();
        // With a length of 200, a frame width of 2 and a handle length of 10, the start is 2 and
        // the span 200 - 4 - 10 = 186.
        return {classic::kFrameWidth, std::max(0, length - 2 * classic::kFrameWidth - classic::kHandleLength),
                classic::kHandleLength};
    }
    const QStyleOptionSlider opt = option(Handle::LowerHandle);
    const QRect groove = q->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, q);
    const QRect handle = q->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, q);
    const int length = horizontal() ? handle.width() : handle.height();
    const int start = horizontal() ? groove.x() : groove.y();
    // right() and bottom() name the last pixel inside, hence the + 1. A groove from 0 to 199 with
    // a handle of 11 ends at 199 - 11 + 1 = 189.
    const int end = (horizontal() ? groove.right() : groove.bottom()) - length + 1;
    return {start, std::max(0, end - start), length};
}

// Takes the widget pixel at which a handle starts. Pixels before or beyond the track give the
// value at that end, so a drag past the groove needs no clamping by the caller.
int RangeSliderPrivate::valueAt(int pixel) const {
    const Track t = track();
    return QStyle::sliderValueFromPosition(values.minimum(), values.maximum(), pixel - t.start, t.span,
                                           upsideDown());
}

QRect RangeSliderPrivate::handleRect(Handle handle) const {
    if (handle == Handle::SpanHandle)
        return spanRect();
    if (look == RangeSlider::ClassicLook) {
        const Track t = track();
        const int along = t.start + QStyle::sliderPositionFromValue(values.minimum(), values.maximum(),
                                                                    position(handle), t.span, upsideDown());
        const int cross = horizontal() ? q->height() : q->width();
        // In a thin widget the handle shrinks to stay within the frame; the line below centres it.
        const int thickness = std::min(classic::kHandleThickness, cross - 2 * classic::kFrameWidth);
        const int across = (cross - thickness) / 2;
        return horizontal() ? QRect(along, across, t.handleLength, thickness)
                            : QRect(across, along, thickness, t.handleLength);
    }
    const QStyleOptionSlider opt = option(handle);
    return q->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, q);
}

QRect RangeSliderPrivate::spanRect() const {
    QRect first = handleRect(Handle::LowerHandle);
    QRect second = handleRect(Handle::UpperHandle);
    // Upside down, the upper handle comes first in pixels, so the two are put in pixel order
    // before the gap is taken.
    if (pick(first.topLeft()) > pick(second.topLeft()))
        std::swap(first, second);
    // Covers the gap without the handles' own pixels, over the widget's full height. If one handle
    // ends at 50 and the next starts at 51, the width is 0 and no point hits the span.
    if (horizontal())
        return QRect(QPoint(first.right() + 1, 0), QPoint(second.left() - 1, q->height() - 1));
    return QRect(QPoint(0, first.bottom() + 1), QPoint(q->width() - 1, second.top() - 1));
}

std::optional<RangeSliderPrivate::Handle> RangeSliderPrivate::handleAt(QPoint point) const {
    const QRect lower = handleRect(Handle::LowerHandle);
    const QRect upper = handleRect(Handle::UpperHandle);
    const bool onLower = lower.contains(point);
    const bool onUpper = upper.contains(point);
    if (onLower && onUpper) {
        // Stacked handles: the one that can still move takes the press.
        if (positions.lower() == positions.maximum())
            return Handle::LowerHandle;
        // Both handles stand at the minimum here, so the upper one alone has room.
        if (positions.upper() == positions.minimum())
            return Handle::UpperHandle;
        const int lowerCentre = pick(lower.center());
        const int upperCentre = pick(upper.center());
        // With equal centres, the side of the press decides, so that the handle chosen can move
        // that way. With the centre at 50 and the slider not upside down, a press at 47 takes the
        // lower handle and one at 53 the upper. Upside down, the choice is swapped.
        if (lowerCentre == upperCentre)
            return (pick(point) < lowerCentre) != upsideDown() ? Handle::LowerHandle : Handle::UpperHandle;
        // Overlapping handles with different centres: the nearer one is taken, and the lower one
        // when the distances are equal.
        return std::abs(pick(point) - lowerCentre) <= std::abs(pick(point) - upperCentre)
                   ? Handle::LowerHandle
                   : Handle::UpperHandle;
    }
    if (onLower)
        return Handle::LowerHandle;
    if (onUpper)
        return Handle::UpperHandle;
    // Tested after the handles, so they take precedence over the span.
    if (spanRect().contains(point))
        return Handle::SpanHandle;
    return std::nullopt;
}

// Compares the stored values with the earlier ones and reports the differences. Going from 20 and
// 80 to 30 and 80 emits lowerValueChanged(30) and valuesChanged(30, 80), but no upperValueChanged.
bool RangeSliderPrivate::announce(const SpanValues& before) {
    // A copy, because a slot may set new values while the signals below are still being emitted;
    // this round goes on with its own numbers.
    const SpanValues now = values;
    if (now == before)
        return true;
    q->update();
    const bool rangeMoved = now.minimum() != before.minimum() || now.maximum() != before.maximum();
    const bool lowerMoved = now.lower() != before.lower();
    const bool upperMoved = now.upper() != before.upper();
    // Assistive technology is told before the signals, while no slot has had a chance to delete
    // the slider.
    if (lowerMoved)
        notifyThumbValue(q, Handle::LowerHandle);
    if (upperMoved)
        notifyThumbValue(q, Handle::UpperHandle);
    // Checked after each signal, as a slot may delete the slider and this object with it.
    const QPointer<RangeSlider> alive(q);
    if (rangeMoved) {
        Q_EMIT q->rangeChanged(now.minimum(), now.maximum());
        if (!alive)
            return false;
    }
    if (lowerMoved) {
        Q_EMIT q->lowerValueChanged(now.lower());
        if (!alive)
            return false;
    }
    if (upperMoved) {
        Q_EMIT q->upperValueChanged(now.upper());
        if (!alive)
            return false;
    }
    // A change of the range that leaves both values as they were ends with rangeChanged.
    if (lowerMoved || upperMoved) {
        Q_EMIT q->valuesChanged(now.lower(), now.upper());
        if (!alive)
            return false;
    }
    return true;
}

bool RangeSliderPrivate::setValues(const SpanValues& next) {
    const SpanValues before = values;
    values = next;
    // Both sets are replaced before the announcement, so slots find values and positions in
    // agreement.
    positions = next;
    return announce(before);
}

// If the positions already equal the values, nothing is emitted and the result is true.
bool RangeSliderPrivate::commit() {
    const SpanValues before = values;
    values = positions;
    return announce(before);
}

// The common way for moves by the user. With tracking off, dragging the lower handle from 20 to 35
// emits sliderMoved with 35 while the value stays 20 until the release commits it.
bool RangeSliderPrivate::moveTo(const SpanValues& next) {
    const SpanValues before = positions;
    positions = next;
    if (positions == before)
        return true;
    q->update();
    // sliderMoved belongs to a held slider; keys and wheel on a released one go straight to the
    // commit.
    if (pressed) {
        const QPointer<RangeSlider> alive(q);
        if (positions.lower() != before.lower()) {
            Q_EMIT q->sliderMoved(Handle::LowerHandle, positions.lower());
            if (!alive)
                return false;
        }
        if (positions.upper() != before.upper()) {
            Q_EMIT q->sliderMoved(Handle::UpperHandle, positions.upper());
            if (!alive)
                return false;
        }
        if (!tracking)
            return true;
    }
    return commit();
}

bool RangeSliderPrivate::moveHandle(Handle handle, int value) {
    // Starts from the positions, so a step during an uncommitted drag continues from where the
    // handle stands.
    SpanValues next = positions;
    if (handle == Handle::UpperHandle)
        next.setUpper(value);
    else
        next.setLower(value);
    return moveTo(next);
}

bool RangeSliderPrivate::trigger(Handle handle, SliderAction action) {
    const int from = position(handle);
    switch (action) {
    case SliderAction::StepAdd:
        return moveHandle(handle, SpanValues::offset(from, singleStep));
    case SliderAction::StepSub:
        return moveHandle(handle, SpanValues::offset(from, -std::int64_t(singleStep)));
    case SliderAction::PageAdd:
        return moveHandle(handle, SpanValues::offset(from, pageStep));
    case SliderAction::PageSub:
        return moveHandle(handle, SpanValues::offset(from, -std::int64_t(pageStep)));
    // The two ends are those of the range, not of the other handle.
    case SliderAction::ToMinimum:
        return moveHandle(handle, positions.minimum());
    case SliderAction::ToMaximum:
        return moveHandle(handle, positions.maximum());
    }
    return true;
}

int RangeSliderPrivate::maximumDragDistance() const {
    const QStyleOptionSlider opt = option(Handle::LowerHandle);
    const int distance = q->style()->pixelMetric(QStyle::PM_MaximumDragDistance, &opt, q);
    // A negative distance means that the style has no limit, while 0 is one: the handles then go
    // back as soon as the pointer leaves the widget.
    return distance < 0 ? kDefaultDragDistance : distance;
}

void RangeSliderPrivate::setHovered(std::optional<Handle> handle) {
    // The span is not highlighted, so it counts as no hover.
    if (handle == Handle::SpanHandle)
        handle.reset();
    // Hover events come with each movement of the pointer, so a repaint is asked for only when the
    // handle changes.
    if (handle != hovered) {
        hovered = handle;
        q->update();
    }
}

void RangeSliderPrivate::paintStyled(QPainter& painter) const {
    QStyle* style = q->style();
    QStyleOptionSlider groove = option(Handle::LowerHandle);
    // The option was made for the lower handle; its focus, press and hover must not show on the
    // groove.
    groove.state &= ~(QStyle::State_HasFocus | QStyle::State_Sunken | QStyle::State_MouseOver);
    groove.activeSubControls = QStyle::SC_None;
    groove.subControls = QStyle::SC_SliderGroove;
    if (tickPosition != QSlider::NoTicks)
        groove.subControls |= QStyle::SC_SliderTickmarks;
    // This pass draws the bare groove and the ticks, which also remain visible where the passes
    // below cut away their handle.
    groove.sliderPosition = groove.sliderValue = values.minimum();
    style->drawComplexControl(QStyle::CC_Slider, &groove, &painter, q);

    // Outside the span the groove is drawn as a slider at its minimum (all add-page), inside it
    // as one at its maximum (all sub-page), so that each style and style sheet fills the span
    // as it fills a slider's done part. Style sheets draw the pages with the handle only: the
    // handle of these passes is drawn and cut away.
    const QRect lower = handleRect(Handle::LowerHandle);
    const QRect upper = handleRect(Handle::UpperHandle);
    // Runs from centre to centre, so the fill reaches under both handles and leaves no gap at
    // their edges.
    const QRect span = horizontal()
                           ? QRect(QPoint(std::min(lower.center().x(), upper.center().x()), 0),
                                   QPoint(std::max(lower.center().x(), upper.center().x()), q->height()))
                           : QRect(QPoint(0, std::min(lower.center().y(), upper.center().y())),
                                   QPoint(q->width(), std::max(lower.center().y(), upper.center().y())));
    groove.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    for (const bool inside : {false, true}) {
        // For a range of 0 to 100 holding 20 to 80, the area outside is drawn as a slider at 0 and
        // the area between the centres as one at 100.
        groove.sliderPosition = groove.sliderValue = inside ? values.maximum() : values.minimum();
        // Measured after the position is set, since the style puts this pass's handle there.
        const QRect phantom = style->subControlRect(QStyle::CC_Slider, &groove, QStyle::SC_SliderHandle, q);
        const QRegion area = inside ? QRegion(span) : QRegion(q->rect()) - QRegion(span);
        painter.save();
        painter.setClipRegion(area - QRegion(phantom));
        style->drawComplexControl(QStyle::CC_Slider, &groove, &painter, q);
        painter.restore();
    }

    const Handle other = current == Handle::LowerHandle ? Handle::UpperHandle : Handle::LowerHandle;
    // Style sheets draw the pages with the handle as well: each handle is held to its own rectangle.
    for (Handle handle : {other, current}) {
        QStyleOptionSlider opt = option(handle);
        opt.subControls = QStyle::SC_SliderHandle;
        painter.save();
        painter.setClipRect(handleRect(handle));
        style->drawComplexControl(QStyle::CC_Slider, &opt, &painter, q);
        painter.restore();
    }
}

void RangeSliderPrivate::paintClassic(QPainter& painter) const {
    classic::Frame frame;
    frame.lower = handleRect(Handle::LowerHandle);
    frame.upper = handleRect(Handle::UpperHandle);
    // An empty rectangle stands for no focus.
    frame.current = q->hasFocus() ? handleRect(current) : QRect();
    frame.horizontal = horizontal();
    frame.enabled = q->isEnabled();
    classic::paint(painter, *q, frame);
}

// The slider grows along its length and keeps its thickness; transposing swaps the two for a
// vertical one. It has to run again when the orientation changes, and it replaces a policy set
// from outside.
void RangeSliderPrivate::updatePolicy() {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::Slider);
    if (!horizontal())
        policy.transpose();
    q->setSizePolicy(policy);
}

} // namespace Pennatrix
