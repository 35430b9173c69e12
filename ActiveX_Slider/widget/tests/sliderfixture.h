/*
 * Builds sliders of fixed style and size, feeds them mouse and wheel events, and records the
 * signals they send as text. A test makes a slider with newSlider(), sets it up, and attaches a
 * SignalLog just before the action of interest, so that signals from the setup stay out of the
 * log. Events go straight to the widget and are handled before the helper returns, so results can
 * be checked on the next line. A QApplication must exist before these helpers are used.
 */
#pragma once

#include <pennatrix/rangeslider.h>

#include <QApplication>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QWheelEvent>

#include <memory>
#include <string>
#include <vector>

namespace pennatrix_tests {

using Pennatrix::RangeSlider;

// One style for every test, whatever the desktop's, so that pixels and geometry are the same.
inline QStyle* fusion() {
    // QWidget::setStyle() does not take ownership, so the one style object is kept here until the
    // program ends and outlives the sliders that use it.
    static const std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Fusion")));
    return style.get();
}

// The handle must be a declared value of the enum: valueToKey() returns null for others, and a
// std::string cannot be built from null.
inline std::string handleName(RangeSlider::Handle handle) {
    return QMetaEnum::fromType<RangeSlider::Handle>().valueToKey(handle);
}

// Every signal of one slider, in the order sent, one readable line each.
struct SignalLog {
    explicit SignalLog(RangeSlider* slider) {
        // Each connection keeps a copy of this lambda and with it the log's address. The log must
        // therefore stay where it was built, uncopied and unmoved, and live as long as the slider
        // can still send signals.
        auto add = [this](std::string line) { lines.push_back(std::move(line)); };
        QObject::connect(slider, &RangeSlider::valuesChanged, slider, [add](int lower, int upper) {
            add("values " + std::to_string(lower) + " " + std::to_string(upper));
        });
        QObject::connect(slider, &RangeSlider::lowerValueChanged, slider,
                         [add](int value) { add("lower " + std::to_string(value)); });
        QObject::connect(slider, &RangeSlider::upperValueChanged, slider,
                         [add](int value) { add("upper " + std::to_string(value)); });
        QObject::connect(slider, &RangeSlider::rangeChanged, slider, [add](int minimum, int maximum) {
            add("range " + std::to_string(minimum) + " " + std::to_string(maximum));
        });
        QObject::connect(slider, &RangeSlider::sliderPressed, slider,
                         [add](RangeSlider::Handle handle) { add("pressed " + handleName(handle)); });
        QObject::connect(slider, &RangeSlider::sliderMoved, slider,
                         [add](RangeSlider::Handle handle, int position) {
                             add("moved " + handleName(handle) + " " + std::to_string(position));
                         });
        QObject::connect(slider, &RangeSlider::sliderReleased, slider,
                         [add](RangeSlider::Handle handle) { add("released " + handleName(handle)); });
    }
    std::vector<std::string> lines;
};

// A Fusion slider 300 pixels long on a scale from 0 to 99, not shown: events are sent to it directly.
inline std::unique_ptr<RangeSlider> newSlider(Qt::Orientation orientation = Qt::Horizontal) {
    auto slider = std::make_unique<RangeSlider>(orientation);
    // The style is set before the size hint is read, because the hint gives the slider's thickness
    // and depends on the style.
    slider->setStyle(fusion());
    const QSize hint = slider->sizeHint();
    slider->resize(orientation == Qt::Horizontal ? QSize(300, hint.height()) : QSize(hint.width(), 300));
    return slider;
}

// Follows Qt's rules for mouse events: a move names no button of its own, and buttons is the state
// after the event, so it holds the left button for a press or a drag and nothing for a release.
inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
    // sendEvent() delivers at once and does not take ownership, so the event can live on the
    // stack.
    QApplication::sendEvent(widget, &event);
}
inline void press(QWidget* widget, QPoint at) {
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
}
inline void moveTo(QWidget* widget, QPoint at) {
    sendMouse(widget, QEvent::MouseMove, at, Qt::LeftButton);
}
inline void release(QWidget* widget, QPoint at) {
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// One notch of a mouse wheel at a point, upwards for a positive count.
inline bool wheel(QWidget* widget, QPoint at, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Qt counts wheel angles in eighths of a degree, and 120 is one usual notch of 15 degrees. The
    // pixel delta stays empty, as with a plain mouse wheel.
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

} // namespace pennatrix_tests
