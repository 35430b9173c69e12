#include "platform/controls/trackbar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace platform::controls {

TrackBar::TrackBar(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , Placement(this) {
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setSingleStep(1);
    setPageStep(5);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (mUserInput)
            emit clickEvent();
    });
}

// Every change of value that happens while an input event is handled is the user's.
template <class Handler> void TrackBar::asUser(Handler handler) {
    const bool outer = mUserInput;
    mUserInput = true;
    handler();
    mUserInput = outer;
}

void TrackBar::keyPressEvent(QKeyEvent* event) {
    asUser([&] { QSlider::keyPressEvent(event); });
}
void TrackBar::mousePressEvent(QMouseEvent* event) {
    asUser([&] { QSlider::mousePressEvent(event); });
}
void TrackBar::mouseMoveEvent(QMouseEvent* event) {
    asUser([&] { QSlider::mouseMoveEvent(event); });
}
void TrackBar::mouseReleaseEvent(QMouseEvent* event) {
    asUser([&] { QSlider::mouseReleaseEvent(event); });
}
void TrackBar::wheelEvent(QWheelEvent* event) {
    asUser([&] { QSlider::wheelEvent(event); });
}
// The repeat timer steps the value while the user holds the button on the track.
void TrackBar::timerEvent(QTimerEvent* event) {
    asUser([&] { QSlider::timerEvent(event); });
}

// The ticks in a pass of their own: Qt's Fusion style draws them in the highlight colour, as for a
// focused slider, whenever drawing the groove missed its pixmap cache, so the first track bar of a
// size in every new window looked focused.
void TrackBar::paintEvent(QPaintEvent* event) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const auto paint = [&] {
        QPainter painter(this);
        QStyleOptionSlider pass = option;
        if (tickPosition() != QSlider::NoTicks) {
            pass.subControls = QStyle::SC_SliderTickmarks;
            style()->drawComplexControl(QStyle::CC_Slider, &pass, &painter, this);
        }
        pass.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        style()->drawComplexControl(QStyle::CC_Slider, &pass, &painter, this);
    };
    mKept.paint(*this, *event, SliderLook::of(*this, option), paint);
}

TrackBar* TrackBar::clone() const {
    auto* copy = new TrackBar(parentWidget());
    copy->setRange(minimum(), maximum());
    copy->setValue(value());
    copy->setTickInterval(tickInterval());
    copy->setSingleStep(singleStep());
    copy->setPageStep(pageStep());
    copy->copyPlacementFrom(*this);
    return copy;
}

} // namespace platform::controls
