#include <pennatrix/rangeslider.h>

#include "ActiveX_Slider/widget/classiclook.h"
#include "ActiveX_Slider/widget/rangeslideraccessible.h"
#include "ActiveX_Slider/widget/spanvalues.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace Pennatrix {

namespace {

// How far the pointer may leave the widget during a drag before the handles go back to where they
// were pressed, for styles that set no limit of their own (QWindowsStyle's distance).
constexpr int kDefaultDragDistance = 150;

enum class Action { StepAdd, StepSub, PageAdd, PageSub, ToMinimum, ToMaximum };

Action reversed(Action action) {
    switch (action) {
    case Action::StepAdd:
        return Action::StepSub;
    case Action::StepSub:
        return Action::StepAdd;
    case Action::PageAdd:
        return Action::PageSub;
    case Action::PageSub:
        return Action::PageAdd;
    default:
        return action;
    }
}

} // namespace

class RangeSliderPrivate {
public:
    explicit RangeSliderPrivate(RangeSlider* slider)
        : q(slider) {}

    using Handle = RangeSlider::Handle;

    bool horizontal() const { return orientation == Qt::Horizontal; }
    int pick(QPoint point) const { return horizontal() ? point.x() : point.y(); }
    bool upsideDown() const {
        return horizontal() ? invertedAppearance != (q->layoutDirection() == Qt::RightToLeft)
                            : !invertedAppearance;
    }
    int position(Handle handle) const { return handle == Handle::UpperHandle ? positions.upper() : positions.lower(); }

    QStyleOptionSlider option(Handle handle) const {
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
        option.sliderPosition = position(handle);
        option.sliderValue = handle == Handle::UpperHandle ? values.upper() : values.lower();
        option.singleStep = singleStep;
        option.pageStep = pageStep;
        if (horizontal())
            option.state |= QStyle::State_Horizontal;
        if (handle != current)
            option.state &= ~QStyle::State_HasFocus;
        option.state &= ~QStyle::State_MouseOver;
        if (pressed && (*pressed == handle || *pressed == Handle::SpanHandle)) {
            option.activeSubControls = QStyle::SC_SliderHandle;
            option.state |= QStyle::State_Sunken;
        } else if (hovered == handle) {
            option.activeSubControls = QStyle::SC_SliderHandle;
            option.state |= QStyle::State_MouseOver;
        }
        return option;
    }

    // The pixels along the axis that a handle's leading edge may take, and the handle's length.
    struct Track {
        int start = 0;
        int span = 0;
        int handleLength = 0;
    };

    Track track() const {
        if (look == RangeSlider::ClassicLook) {
            const int length = horizontal() ? q->width() : q->height();
            return {classic::kFrameWidth, std::max(0, length - 2 * classic::kFrameWidth - classic::kHandleLength),
                    classic::kHandleLength};
        }
        const QStyleOptionSlider opt = option(Handle::LowerHandle);
        const QRect groove = q->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, q);
        const QRect handle = q->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, q);
        const int length = horizontal() ? handle.width() : handle.height();
        const int start = horizontal() ? groove.x() : groove.y();
        const int end = (horizontal() ? groove.right() : groove.bottom()) - length + 1;
        return {start, std::max(0, end - start), length};
    }

    int valueAt(int pixel) const {
        const Track t = track();
        return QStyle::sliderValueFromPosition(values.minimum(), values.maximum(), pixel - t.start, t.span,
                                               upsideDown());
    }

    QRect handleRect(Handle handle) const {
        if (handle == Handle::SpanHandle)
            return spanRect();
        if (look == RangeSlider::ClassicLook) {
            const Track t = track();
            const int along = t.start + QStyle::sliderPositionFromValue(values.minimum(), values.maximum(),
                                                                        position(handle), t.span, upsideDown());
            const int cross = horizontal() ? q->height() : q->width();
            const int thickness = std::min(classic::kHandleThickness, cross - 2 * classic::kFrameWidth);
            const int across = (cross - thickness) / 2;
            return horizontal() ? QRect(along, across, t.handleLength, thickness)
                                : QRect(across, along, thickness, t.handleLength);
        }
        const QStyleOptionSlider opt = option(handle);
        return q->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, q);
    }

    // Between the two handles, across the whole widget: where a press takes hold of both.
    QRect spanRect() const {
        QRect first = handleRect(Handle::LowerHandle);
        QRect second = handleRect(Handle::UpperHandle);
        if (pick(first.topLeft()) > pick(second.topLeft()))
            std::swap(first, second);
        if (horizontal())
            return QRect(QPoint(first.right() + 1, 0), QPoint(second.left() - 1, q->height() - 1));
        return QRect(QPoint(0, first.bottom() + 1), QPoint(q->width() - 1, second.top() - 1));
    }

    std::optional<Handle> handleAt(QPoint point) const {
        const QRect lower = handleRect(Handle::LowerHandle);
        const QRect upper = handleRect(Handle::UpperHandle);
        const bool onLower = lower.contains(point);
        const bool onUpper = upper.contains(point);
        if (onLower && onUpper) {
            // Stacked handles: the one that can still move takes the press.
            if (positions.lower() == positions.maximum())
                return Handle::LowerHandle;
            if (positions.upper() == positions.minimum())
                return Handle::UpperHandle;
            const int lowerCentre = pick(lower.center());
            const int upperCentre = pick(upper.center());
            if (lowerCentre == upperCentre)
                return (pick(point) < lowerCentre) != upsideDown() ? Handle::LowerHandle : Handle::UpperHandle;
            return std::abs(pick(point) - lowerCentre) <= std::abs(pick(point) - upperCentre) ? Handle::LowerHandle
                                                                                              : Handle::UpperHandle;
        }
        if (onLower)
            return Handle::LowerHandle;
        if (onUpper)
            return Handle::UpperHandle;
        if (spanRect().contains(point))
            return Handle::SpanHandle;
        return std::nullopt;
    }

    // Every signal is sent with a guard: a slot may delete the slider, and then nothing more is
    // touched. Returns whether the slider is still there.
    bool announce(const SpanValues& before) {
        const SpanValues now = values;
        if (now == before)
            return true;
        q->update();
        const bool rangeMoved = now.minimum() != before.minimum() || now.maximum() != before.maximum();
        const bool lowerMoved = now.lower() != before.lower();
        const bool upperMoved = now.upper() != before.upper();
        if (lowerMoved)
            notifyThumbValue(q, Handle::LowerHandle);
        if (upperMoved)
            notifyThumbValue(q, Handle::UpperHandle);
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
        if (lowerMoved || upperMoved) {
            Q_EMIT q->valuesChanged(now.lower(), now.upper());
            if (!alive)
                return false;
        }
        return true;
    }

    // A change made from code: the shown positions follow the values at once.
    bool setValues(const SpanValues& next) {
        const SpanValues before = values;
        values = next;
        positions = next;
        return announce(before);
    }

    bool commit() {
        const SpanValues before = values;
        values = positions;
        return announce(before);
    }

    // A move by the user or through the position properties: while a handle is held it is a
    // sliderMoved, and the values follow unless tracking is off.
    bool moveTo(const SpanValues& next) {
        const SpanValues before = positions;
        positions = next;
        if (positions == before)
            return true;
        q->update();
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

    bool moveHandle(Handle handle, int value) {
        SpanValues next = positions;
        if (handle == Handle::UpperHandle)
            next.setUpper(value);
        else
            next.setLower(value);
        return moveTo(next);
    }

    bool trigger(Handle handle, Action action) {
        const int from = position(handle);
        switch (action) {
        case Action::StepAdd:
            return moveHandle(handle, SpanValues::offset(from, singleStep));
        case Action::StepSub:
            return moveHandle(handle, SpanValues::offset(from, -std::int64_t(singleStep)));
        case Action::PageAdd:
            return moveHandle(handle, SpanValues::offset(from, pageStep));
        case Action::PageSub:
            return moveHandle(handle, SpanValues::offset(from, -std::int64_t(pageStep)));
        case Action::ToMinimum:
            return moveHandle(handle, positions.minimum());
        case Action::ToMaximum:
            return moveHandle(handle, positions.maximum());
        }
        return true;
    }

    int maximumDragDistance() const {
        const QStyleOptionSlider opt = option(Handle::LowerHandle);
        const int distance = q->style()->pixelMetric(QStyle::PM_MaximumDragDistance, &opt, q);
        return distance < 0 ? kDefaultDragDistance : distance;
    }

    void setHovered(std::optional<Handle> handle) {
        if (handle == Handle::SpanHandle)
            handle.reset();
        if (handle != hovered) {
            hovered = handle;
            q->update();
        }
    }

    void paintStyled(QPainter& painter) const {
        QStyle* style = q->style();
        QStyleOptionSlider groove = option(Handle::LowerHandle);
        groove.state &= ~(QStyle::State_HasFocus | QStyle::State_Sunken | QStyle::State_MouseOver);
        groove.activeSubControls = QStyle::SC_None;
        groove.subControls = QStyle::SC_SliderGroove;
        if (tickPosition != QSlider::NoTicks)
            groove.subControls |= QStyle::SC_SliderTickmarks;
        groove.sliderPosition = groove.sliderValue = values.minimum();
        style->drawComplexControl(QStyle::CC_Slider, &groove, &painter, q);

        // Outside the span the groove is drawn as a slider at its minimum (all add-page), inside it
        // as one at its maximum (all sub-page), so that each style and style sheet fills the span
        // as it fills a slider's done part. Style sheets draw the pages with the handle only: the
        // handle of these passes is drawn and cut away.
        const QRect lower = handleRect(Handle::LowerHandle);
        const QRect upper = handleRect(Handle::UpperHandle);
        const QRect span = horizontal() ? QRect(QPoint(std::min(lower.center().x(), upper.center().x()), 0),
                                                QPoint(std::max(lower.center().x(), upper.center().x()), q->height()))
                                        : QRect(QPoint(0, std::min(lower.center().y(), upper.center().y())),
                                                QPoint(q->width(), std::max(lower.center().y(), upper.center().y())));
        groove.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        for (const bool inside : {false, true}) {
            groove.sliderPosition = groove.sliderValue = inside ? values.maximum() : values.minimum();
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

    void paintClassic(QPainter& painter) const {
        classic::Frame frame;
        frame.lower = handleRect(Handle::LowerHandle);
        frame.upper = handleRect(Handle::UpperHandle);
        frame.current = q->hasFocus() ? handleRect(current) : QRect();
        frame.horizontal = horizontal();
        frame.enabled = q->isEnabled();
        classic::paint(painter, *q, frame);
    }

    void updatePolicy() {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::Slider);
        if (!horizontal())
            policy.transpose();
        q->setSizePolicy(policy);
    }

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

RangeSlider::RangeSlider(QWidget* parent)
    : RangeSlider(Qt::Horizontal, parent) {}

RangeSlider::RangeSlider(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<RangeSliderPrivate>(this)) {
    installRangeSliderAccessibility();
    d->orientation = orientation;
    setFocusPolicy(Qt::FocusPolicy(style()->styleHint(QStyle::SH_Button_FocusPolicy) | Qt::TabFocus));
    setAttribute(Qt::WA_Hover);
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
int RangeSlider::lowerPosition() const {
    return d->positions.lower();
}
int RangeSlider::upperPosition() const {
    return d->positions.upper();
}

void RangeSlider::setLowerPosition(int position) {
    d->moveHandle(LowerHandle, position);
}

void RangeSlider::setUpperPosition(int position) {
    d->moveHandle(UpperHandle, position);
}

int RangeSlider::singleStep() const {
    return d->singleStep;
}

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

void RangeSlider::setTracking(bool enable) {
    d->tracking = enable;
}

Qt::Orientation RangeSlider::orientation() const {
    return d->orientation;
}

void RangeSlider::setOrientation(Qt::Orientation orientation) {
    if (orientation == d->orientation)
        return;
    d->orientation = orientation;
    d->updatePolicy();
    updateGeometry();
    update();
}

bool RangeSlider::invertedAppearance() const {
    return d->invertedAppearance;
}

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
    updateGeometry();
    update();
}

int RangeSlider::tickInterval() const {
    return d->tickInterval;
}

void RangeSlider::setTickInterval(int interval) {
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

bool RangeSlider::isSliderDown() const {
    return d->pressed.has_value();
}

RangeSlider::Handle RangeSlider::currentHandle() const {
    return d->current;
}

void RangeSlider::setCurrentHandle(Handle handle) {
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
    if (d->tickPosition & QSlider::TicksAbove)
        thickness += kTickSpace;
    if (d->tickPosition & QSlider::TicksBelow)
        thickness += kTickSpace;
    const QSize size = d->horizontal() ? QSize(kLength, thickness) : QSize(thickness, kLength);
    return style()->sizeFromContents(QStyle::CT_Slider, &opt, size, this);
}

QSize RangeSlider::minimumSizeHint() const {
    QSize size = sizeHint();
    const int handle = d->look == ClassicLook
                           ? classic::kHandleLength
                           : [this] {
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

void RangeSlider::setRange(int minimum, int maximum) {
    SpanValues next = d->values;
    next.setRange(minimum, maximum);
    d->setValues(next);
}

void RangeSlider::setMinimum(int minimum) {
    setRange(minimum, std::max(minimum, maximum()));
}

void RangeSlider::setMaximum(int maximum) {
    setRange(std::min(minimum(), maximum), maximum);
}

void RangeSlider::setLowerValue(int value) {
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
            d->trigger(LowerHandle, Action::PageSub);
        else if (value > d->positions.upper())
            d->trigger(UpperHandle, Action::PageAdd);
        return;
    }
    d->pressed = handle;
    d->pressPixel = d->pick(point);
    d->pressPositions = d->positions;
    if (*handle != SpanHandle) {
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
    if (!rect().adjusted(-distance, -distance, distance, distance).contains(point)) {
        d->moveTo(d->pressPositions);
        return;
    }
    const int pixel = d->pick(point);
    if (*d->pressed == SpanHandle) {
        // The span keeps its width; the lower handle follows the pointer by the pixels moved.
        const SpanValues& from = d->pressPositions;
        const RangeSliderPrivate::Track t = d->track();
        const int pressedAt = t.start + QStyle::sliderPositionFromValue(from.minimum(), from.maximum(),
                                                                        from.lower(), t.span, d->upsideDown());
        SpanValues next = d->positions;
        next.moveSpanTo(d->valueAt(pressedAt + pixel - d->pressPixel), std::int64_t(from.upper()) - from.lower());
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
    d->pressed.reset();
    update();
    const QPointer<RangeSlider> alive(this);
    if (!d->commit() || !alive)
        return;
    Q_EMIT sliderReleased(handle);
}

void RangeSlider::wheelEvent(QWheelEvent* event) {
    event->ignore();
    const QPoint angle = event->angleDelta();
    int delta = std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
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
        steps = std::clamp(steps, -double(d->pageStep), double(d->pageStep));
    }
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
    const bool rightToLeft = d->horizontal() && layoutDirection() == Qt::RightToLeft;
    std::optional<Action> action;
    switch (event->key()) {
    case Qt::Key_Left:
        action = rightToLeft ? Action::StepAdd : Action::StepSub;
        break;
    case Qt::Key_Right:
        action = rightToLeft ? Action::StepSub : Action::StepAdd;
        break;
    case Qt::Key_Up:
        action = Action::StepAdd;
        break;
    case Qt::Key_Down:
        action = Action::StepSub;
        break;
    case Qt::Key_PageUp:
        action = Action::PageAdd;
        break;
    case Qt::Key_PageDown:
        action = Action::PageSub;
        break;
    case Qt::Key_Home:
        action = Action::ToMinimum;
        break;
    case Qt::Key_End:
        action = Action::ToMaximum;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (d->invertedControls)
        action = reversed(*action);
    event->accept();
    d->trigger(d->current, *action);
}

void RangeSlider::focusInEvent(QFocusEvent* event) {
    if (event->reason() == Qt::TabFocusReason)
        d->current = LowerHandle;
    else if (event->reason() == Qt::BacktabFocusReason)
        d->current = UpperHandle;
    QWidget::focusInEvent(event);
    notifyThumbFocus(this, d->current);
}

void RangeSlider::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange)
        updateGeometry();
    if (event->type() == QEvent::EnabledChange && !isEnabled() && d->pressed) {
        d->pressed.reset();
        d->commit();
    }
    QWidget::changeEvent(event);
}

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
