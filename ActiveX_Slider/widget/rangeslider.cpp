/*
 * Implements a slider whose two handles pick a lower and an upper value in one integer range. The
 * private object keeps two sets of numbers: the values, which the value signals report, and the
 * positions, where the handles stand. The setters for range and values replace both sets at once.
 * Mouse, wheel, keys and the position setters change the positions first, which are then committed
 * to the values; while a handle is held with tracking off, that waits for the release. One handle
 * is the current one, which the keys move and the focus marks.
 */
#include <pennatrix/rangeslider.h>

#include "ActiveX_Slider/widget/classiclook.h"
#include "ActiveX_Slider/widget/rangeslideraccessible.h"
#include "ActiveX_Slider/widget/rangesliderprivate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

namespace Pennatrix {

namespace {

// ToMinimum and ToMaximum pass through unchanged, so Home and End keep their meaning with inverted
// controls.
SliderAction reversed(SliderAction action) {
    switch (action) {
    case SliderAction::StepAdd:
        return SliderAction::StepSub;
    case SliderAction::StepSub:
        return SliderAction::StepAdd;
    case SliderAction::PageAdd:
        return SliderAction::PageSub;
    case SliderAction::PageSub:
        return SliderAction::PageAdd;
    default:
        return action;
    }
}

} // namespace

RangeSlider::RangeSlider(QWidget* parent)
    : RangeSlider(Qt::Horizontal, parent) {}

RangeSlider::RangeSlider(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<RangeSliderPrivate>(this)) {
    // The factory has to be in place before Qt first asks for this widget's accessible interface,
    // since Qt keeps the interface it gets.
    installRangeSliderAccessibility();
    d->orientation = orientation;
    // Tab focus is added whatever the style's hint says, so the handles can be reached from the
    // keyboard even where the style takes buttons out of the tab chain.
    setFocusPolicy(Qt::FocusPolicy(style()->styleHint(QStyle::SH_Button_FocusPolicy) | Qt::TabFocus));
    // Makes Qt send the hover events from which event() finds the handle to highlight.
    setAttribute(Qt::WA_Hover);
    // Reads the orientation, so it has to follow the assignment above.
    d->updatePolicy();
}

RangeSlider::~RangeSlider() = default;

int RangeSlider::minimum() const {
    return d->values.minimum();
}
int RangeSlider::maximum() const {
    return d->values.maximum();
}
int RangeSlider::lowerValue() const {
    return d->values.lower();
}
int RangeSlider::upperValue() const {
    return d->values.upper();
}
// Differs from lowerValue() while a handle is held with tracking off: the position follows the
// drag, the value waits for the release.
int RangeSlider::lowerPosition() const {
    return d->positions.lower();
}
int RangeSlider::upperPosition() const {
    return d->positions.upper();
}

// Takes the same path as a drag, so a change made while a handle is held also emits sliderMoved
// and, with tracking off, leaves the value alone until the release.
void RangeSlider::setLowerPosition(int position) {
    d->moveHandle(LowerHandle, position);
}

void RangeSlider::setUpperPosition(int position) {
    d->moveHandle(UpperHandle, position);
}

int RangeSlider::singleStep() const {
    return d->singleStep;
}

// A negative step is stored as 0, with which the arrow keys ask for the present position and so
// change nothing.
void RangeSlider::setSingleStep(int step) {
    d->singleStep = std::max(0, step);
}

int RangeSlider::pageStep() const {
    return d->pageStep;
}

void RangeSlider::setPageStep(int step) {
    d->pageStep = std::max(0, step);
}

bool RangeSlider::hasTracking() const {
    return d->tracking;
}

// Commits nothing by itself: if tracking is turned on during a drag, the values catch up at the
// next move or at the release.
void RangeSlider::setTracking(bool enable) {
    d->tracking = enable;
}

Qt::Orientation RangeSlider::orientation() const {
    return d->orientation;
}

void RangeSlider::setOrientation(Qt::Orientation orientation) {
    if (orientation == d->orientation)
        return;
    // Stored first, because the size policy and the size hints below are worked out from it.
    d->orientation = orientation;
    d->updatePolicy();
    updateGeometry();
    update();
}

bool RangeSlider::invertedAppearance() const {
    return d->invertedAppearance;
}

// The size hint does not depend on the direction, so a repaint is enough.
void RangeSlider::setInvertedAppearance(bool inverted) {
    if (inverted == d->invertedAppearance)
        return;
    d->invertedAppearance = inverted;
    update();
}

bool RangeSlider::invertedControls() const {
    return d->invertedControls;
}

void RangeSlider::setInvertedControls(bool inverted) {
    d->invertedControls = inverted;
}

QSlider::TickPosition RangeSlider::tickPosition() const {
    return d->tickPosition;
}

void RangeSlider::setTickPosition(QSlider::TickPosition position) {
    if (position == d->tickPosition)
        return;
    d->tickPosition = position;
    // Ticks add to the thickness in sizeHint(), so the layout has to ask again.
    updateGeometry();
    update();
}

int RangeSlider::tickInterval() const {
    return d->tickInterval;
}

void RangeSlider::setTickInterval(int interval) {
    // Compares the clamped number, so -3 on an interval of 0 counts as no change.
    if (std::max(0, interval) == d->tickInterval)
        return;
    d->tickInterval = std::max(0, interval);
    update();
}

RangeSlider::Look RangeSlider::look() const {
    return d->look;
}

void RangeSlider::setLook(Look look) {
    if (look == d->look)
        return;
    d->look = look;
    updateGeometry();
    update();
}

// Also true while the span between the handles is held.
bool RangeSlider::isSliderDown() const {
    return d->pressed.has_value();
}

RangeSlider::Handle RangeSlider::currentHandle() const {
    return d->current;
}

void RangeSlider::setCurrentHandle(Handle handle) {
    // The span is refused because the current handle has to be a single one: keys, wheel and focus
    // act on it.
    if (handle == SpanHandle || handle == d->current)
        return;
    d->current = handle;
    update();
    if (hasFocus())
        notifyThumbFocus(this, handle);
}

QRect RangeSlider::handleRect(Handle handle) const {
    return d->handleRect(handle);
}

QSize RangeSlider::sizeHint() const {
    if (d->look == ClassicLook)
        return d->horizontal() ? QSize(classic::kLength, classic::kThickness)
                               : QSize(classic::kThickness, classic::kLength);
    // QSlider's hint: a length for two handles' travel and the style's thickness with its ticks.
    constexpr int kLength = 84;
    constexpr int kTickSpace = 5;
    const QStyleOptionSlider opt = d->option(LowerHandle);
    int thickness = style()->pixelMetric(QStyle::PM_SliderThickness, &opt, this);
    // TicksBothSides has both the above and the below bit, so it adds the space twice: a thickness
    // of 15 becomes 25.
    if (d->tickPosition & QSlider::TicksAbove)
        thickness += kTickSpace;
    if (d->tickPosition & QSlider::TicksBelow)
        thickness += kTickSpace;
    const QSize size = d->horizontal() ? QSize(kLength, thickness) : QSize(thickness, kLength);
    return style()->sizeFromContents(QStyle::CT_Slider, &opt, size, this);
}

// Keeps the thickness of sizeHint() and replaces the length alone. With a handle length of 10 and
// a frame width of 2 the length is 2 * 10 + 2 * 2 = 24.
QSize RangeSlider::minimumSizeHint() const {
    QSize size = sizeHint();
    const int handle = d->look == ClassicLook ? classic::kHandleLength : [this] {
        const QStyleOptionSlider opt = d->option(LowerHandle);
        return style()->pixelMetric(QStyle::PM_SliderLength, &opt, this);
    }();
    // Room for both handles side by side.
    const int length = 2 * handle + 2 * classic::kFrameWidth;
    if (d->horizontal())
        size.setWidth(length);
    else
        size.setHeight(length);
    return size;
}

// Like the value setters below, changes a copy and hands it over whole, so that the signals come
// after the complete change and compare the old state with the final one.
void RangeSlider::setRange(int minimum, int maximum) {
    SpanValues next = d->values;
    next.setRange(minimum, maximum);
    d->setValues(next);
}

void RangeSlider::setMinimum(int minimum) {
    // A minimum above the maximum takes the maximum along: 0 to 10 with a new minimum of 15
    // becomes 15 to 15.
    setRange(minimum, std::max(minimum, maximum()));
}

void RangeSlider::setMaximum(int maximum) {
    // The mirror case: 0 to 10 with a new maximum of -5 becomes -5 to -5.
    setRange(std::min(minimum(), maximum), maximum);
}

void RangeSlider::setLowerValue(int value) {
    // Starts from the values, not the positions, so a drag position that is not yet committed is
    // dropped when both sets are replaced.
    SpanValues next = d->values;
    next.pushLower(value);
    d->setValues(next);
}

void RangeSlider::setUpperValue(int value) {
    SpanValues next = d->values;
    next.pushUpper(value);
    d->setValues(next);
}

void RangeSlider::setValues(int lower, int upper) {
    // Sets both ends in one step, so valuesChanged comes once with the final pair and not once per
    // end.
    SpanValues next = d->values;
    next.setValues(lower, upper);
    d->setValues(next);
}

bool RangeSlider::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        d->setHovered(d->handleAt(static_cast<QHoverEvent*>(event)->position().toPoint()));
        break;
    case QEvent::HoverLeave:
        d->setHovered(std::nullopt);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void RangeSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (d->look == ClassicLook)
        d->paintClassic(painter);
    else
        d->paintStyled(painter);
}

void RangeSlider::mousePressEvent(QMouseEvent* event) {
    // With equal minimum and maximum there is nothing to move, and a second press must not
    // overwrite the start of a drag already going on.
    if (event->button() != Qt::LeftButton || d->pressed || d->values.maximum() == d->values.minimum()) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint point = event->position().toPoint();
    const std::optional<Handle> handle = d->handleAt(point);
    if (!handle) {
        // A click in the groove outside the span pages the nearer handle towards it.
        const int value = d->valueAt(d->pick(point) - d->track().handleLength / 2);
        if (value < d->positions.lower())
            d->trigger(LowerHandle, SliderAction::PageSub);
        else if (value > d->positions.upper())
            d->trigger(UpperHandle, SliderAction::PageAdd);
        return;
    }
    d->pressed = handle;
    d->pressPixel = d->pick(point);
    // Kept for the whole drag: the handles return here when the pointer strays too far, and a span
    // drag is measured from here.
    d->pressPositions = d->positions;
    if (*handle != SpanHandle) {
        // Remembers where on the handle it was grabbed, so that it does not jump to the pointer. A
        // handle starting at 40 and pressed at 46 gives 6; with the pointer at 56 its start goes
        // to 50.
        d->pressOffset = d->pressPixel - d->pick(d->handleRect(*handle).topLeft());
        setCurrentHandle(*handle);
    }
    update();
    Q_EMIT sliderPressed(*handle);
}

void RangeSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!d->pressed) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint point = event->position().toPoint();
    const int distance = d->maximumDragDistance();
    // The handle stays pressed while the pointer is too far away, so the drag resumes as soon as
    // the pointer comes back.
    if (!rect().adjusted(-distance, -distance, distance, distance).contains(point)) {
        d->moveTo(d->pressPositions);
        return;
    }
    const int pixel = d->pick(point);
    if (*d->pressed == SpanHandle) {
        // The span keeps its width; the lower handle follows the pointer by the pixels moved.
        const SpanValues& from = d->pressPositions;
        const RangeSliderPrivate::Track t = d->track();
        // Worked out from the press positions at each move, so rounding does not add up along the
        // drag. With values 0 to 100 on 200 pixels starting at 0, a span of 20 to 50 has its lower
        // handle at 40; 30 pixels further on is 70, which gives 35, and the width of 30 is kept.
        const int pressedAt =
            t.start + QStyle::sliderPositionFromValue(from.minimum(), from.maximum(), from.lower(), t.span,
                                                      d->upsideDown());
        SpanValues next = d->positions;
        next.moveSpanTo(d->valueAt(pressedAt + pixel - d->pressPixel),
                        std::int64_t(from.upper()) - from.lower());
        d->moveTo(next);
        return;
    }
    d->moveHandle(*d->pressed, d->valueAt(pixel - d->pressOffset));
}

void RangeSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!d->pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const Handle handle = *d->pressed;
    // Cleared before the commit, so that slots run by it already see the slider as released.
    d->pressed.reset();
    update();
    const QPointer<RangeSlider> alive(this);
    // With tracking off, this is where the values change. With tracking on there is usually
    // nothing left to announce, and sliderReleased still follows. False means that a slot deleted
    // the slider.
    if (!d->commit() || !alive)
        return;
    Q_EMIT sliderReleased(handle);
}

void RangeSlider::wheelEvent(QWheelEvent* event) {
    // Ignored until a whole step is reached, so that the parent may use the event.
    event->ignore();
    const QPoint angle = event->angleDelta();
    int delta = std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
    // Undoes the reversed direction that the system has put into the delta.
    if (event->inverted())
        delta = -delta;
    double offset = delta / 120.0;
    if (d->invertedControls)
        offset = -offset;
    double steps = 0;
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        steps = offset * d->pageStep;
    } else {
        steps = offset * d->singleStep * QApplication::wheelScrollLines();
        // A plain notch moves at most one page, so a page step of 0 stops the plain wheel too.
        steps = std::clamp(steps, -double(d->pageStep), double(d->pageStep));
    }
    // Fractions are carried over for wheels that send small deltas. With a single step of 1 and 3
    // scroll lines, a delta of 30 gives 0.75: the first event moves nothing, the second reaches
    // 1.5, moves by 1 and leaves 0.5.
    d->wheelRemainder += steps;
    const double whole = std::trunc(d->wheelRemainder);
    d->wheelRemainder -= whole;
    if (whole == 0)
        return;
    // The handle under the pointer, or else the one the keys move.
    const std::optional<Handle> under = d->handleAt(event->position().toPoint());
    const Handle handle = under && *under != SpanHandle ? *under : d->current;
    const int before = d->position(handle);
    d->moveHandle(handle, SpanValues::offset(before, std::int64_t(whole)));
    event->accept();
}

void RangeSlider::keyPressEvent(QKeyEvent* event) {
    // Right-to-left layout swaps the left and right keys of a horizontal slider; up and down are
    // not affected.
    const bool rightToLeft = d->horizontal() && layoutDirection() == Qt::RightToLeft;
    std::optional<SliderAction> action;
    switch (event->key()) {
    case Qt::Key_Left:
        action = rightToLeft ? SliderAction::StepAdd : SliderAction::StepSub;
        break;
    case Qt::Key_Right:
        action = rightToLeft ? SliderAction::StepSub : SliderAction::StepAdd;
        break;
    case Qt::Key_Up:
        action = SliderAction::StepAdd;
        break;
    case Qt::Key_Down:
        action = SliderAction::StepSub;
        break;
    case Qt::Key_PageUp:
        action = SliderAction::PageAdd;
        break;
    case Qt::Key_PageDown:
        action = SliderAction::PageSub;
        break;
    case Qt::Key_Home:
        action = SliderAction::ToMinimum;
        break;
    case Qt::Key_End:
        action = SliderAction::ToMaximum;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (d->invertedControls)
        action = reversed(*action);
    // Accepted even if the handle is already at its end, so the key does not go on to the parent.
    event->accept();
    d->trigger(d->current, *action);
}

void RangeSlider::focusInEvent(QFocusEvent* event) {
    // Tab enters at the lower handle and Backtab at the upper one, which matches the order in
    // focusNextPrevChild(). Other reasons, such as a click or window activation, keep the current
    // handle.
    if (event->reason() == Qt::TabFocusReason)
        d->current = LowerHandle;
    else if (event->reason() == Qt::BacktabFocusReason)
        d->current = UpperHandle;
    QWidget::focusInEvent(event);
    // Qt announces the focused widget after its focus-in event; the thumb comes after that, so that
    // a screen reader ends on the thumb, not on the group.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The call is queued, so the focus may have gone elsewhere by now.
            if (hasFocus())
                notifyThumbFocus(this, d->current);
        },
        Qt::QueuedConnection);
}

void RangeSlider::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange)
        updateGeometry();
    // A slider disabled while held lets go as a release would.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && d->pressed) {
        const Handle handle = *d->pressed;
        d->pressed.reset();
        // Slots run by the commit or by sliderReleased may delete the slider, after which the base
        // class must not be called.
        const QPointer<RangeSlider> alive(this);
        if (!d->commit() || !alive)
            return;
        Q_EMIT sliderReleased(handle);
        if (!alive)
            return;
    }
    QWidget::changeEvent(event);
}

// Makes the two handles two tab stops inside one widget. Returning true tells Qt that the focus
// move is done: Tab goes from the lower to the upper handle, and the next Tab leaves through the
// base class.
bool RangeSlider::focusNextPrevChild(bool next) {
    if (hasFocus()) {
        if (next && d->current == LowerHandle) {
            setCurrentHandle(UpperHandle);
            return true;
        }
        if (!next && d->current == UpperHandle) {
            setCurrentHandle(LowerHandle);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

} // namespace Pennatrix
