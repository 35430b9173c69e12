// The pointer and the wheel on RangeSlider: real mouse events, sent to a Fusion slider.
#include "ActiveX_Slider/widget/tests/sliderfixture.h"

#include <gtest/gtest.h>

namespace pennatrix_tests {
namespace {

using Lines = std::vector<std::string>;

// The handle moves with the pointer by exactly the pixels the pointer moved, wherever it was grabbed.
TEST(RangeSliderMouse, KeepsTheGrabPoint) {
    auto slider = newSlider();
    // With 1000 steps on a slider 300 pixels long, one pixel covers more than three values, so a
    // handle can be placed on the exact pixel the test expects. On the default scale of 0 to 99
    // rounding to a value could shift it.
    slider->setRange(0, 1000);
    slider->setValues(200, 800);
    const QRect handle = slider->handleRect(RangeSlider::LowerHandle);
    // The grab point is off centre, near the handle's right edge, so a handle that centred itself
    // on the pointer would jump and fail the test.
    const QPoint grab(handle.left() + handle.width() - 2, handle.center().y());
    SignalLog log(slider.get());
    press(slider.get(), grab);
    // A move to the same point must change nothing. It must not be logged either, since the second
    // line of the log is later expected to hold the final value.
    moveTo(slider.get(), grab);
    EXPECT_EQ(slider->lowerValue(), 200) << "a press without a move moved the handle";
    moveTo(slider.get(), grab + QPoint(30, 0));
    EXPECT_EQ(slider->handleRect(RangeSlider::LowerHandle).left(), handle.left() + 30);
    release(slider.get(), grab + QPoint(30, 0));
    // ASSERT ends the test here if lines are absent, before front(), back() and the index below
    // would read a log that is too short.
    ASSERT_GE(log.lines.size(), 4u);
    EXPECT_EQ(log.lines.front(), "pressed LowerHandle");
    EXPECT_EQ(log.lines.back(), "released LowerHandle");
    EXPECT_EQ(log.lines[1], "moved LowerHandle " + std::to_string(slider->lowerValue()));
}

TEST(RangeSliderMouse, ClickInTheGroovePagesTheNearerHandle) {
    auto slider = newSlider();
    slider->setValues(40, 60);
    const int middle = slider->height() / 2;
    // Three pixels from the right end the pointer is beyond the upper handle, so that one moves by
    // a page of 10, from 60 to 70. The press near the left end takes the lower handle from 40 to
    // 30 in the same way.
    press(slider.get(), QPoint(slider->width() - 3, middle));
    release(slider.get(), QPoint(slider->width() - 3, middle));
    EXPECT_EQ(slider->upperValue(), 70);
    press(slider.get(), QPoint(2, middle));
    release(slider.get(), QPoint(2, middle));
    EXPECT_EQ(slider->lowerValue(), 30);
    EXPECT_EQ(slider->upperValue(), 70);
}

TEST(RangeSliderMouse, DraggingTheSpanMovesBothAndKeepsItsWidth) {
    auto slider = newSlider();
    slider->setValues(20, 40);
    const QPoint grab = slider->handleRect(RangeSlider::SpanHandle).center();
    SignalLog log(slider.get());
    press(slider.get(), grab);
    moveTo(slider.get(), grab + QPoint(30, 0));
    EXPECT_GT(slider->lowerValue(), 20);
    EXPECT_EQ(slider->upperValue() - slider->lowerValue(), 20);
    // At roughly three pixels a value, 200 pixels would carry the upper value far past 99. The
    // span stops as a whole instead: upper at 99 and lower at 99 - 20 = 79, rather than shrinking
    // against the end.
    moveTo(slider.get(), grab + QPoint(200, 0));
    EXPECT_EQ(slider->lowerValue(), 79);
    EXPECT_EQ(slider->upperValue(), 99);
    release(slider.get(), grab + QPoint(200, 0));
    EXPECT_EQ(log.lines.front(), "pressed SpanHandle");
    EXPECT_EQ(log.lines.back(), "released SpanHandle");
}

// Far from the slider the handles go back to where they were pressed, as a scroll bar's do.
TEST(RangeSliderMouse, PointerFarAwayPutsTheHandleBack) {
    auto slider = newSlider();
    slider->setValues(20, 80);
    const QPoint grab = slider->handleRect(RangeSlider::LowerHandle).center();
    press(slider.get(), grab);
    moveTo(slider.get(), grab + QPoint(60, 0));
    const int dragged = slider->lowerValue();
    EXPECT_GT(dragged, 20);
    // The distance that counts here is across the slider: 200 pixels below it the value falls back
    // to 20 although the button is still held. Back at 5 pixels off, the same drag goes on and
    // gives the same value as before.
    moveTo(slider.get(), grab + QPoint(60, 200));
    EXPECT_EQ(slider->lowerValue(), 20);
    moveTo(slider.get(), grab + QPoint(60, 5));
    EXPECT_EQ(slider->lowerValue(), dragged);
    release(slider.get(), grab + QPoint(60, 5));
}

TEST(RangeSliderMouse, WithoutTrackingTheValuesChangeOnRelease) {
    auto slider = newSlider();
    slider->setValues(20, 80);
    slider->setTracking(false);
    const QPoint grab = slider->handleRect(RangeSlider::UpperHandle).center();
    SignalLog log(slider.get());
    press(slider.get(), grab);
    moveTo(slider.get(), grab - QPoint(60, 0));
    // While tracking is off the position follows the pointer and the value stays at 80. The
    // position is read before the release, as that is what the value must become.
    const int position = slider->upperPosition();
    EXPECT_LT(position, 80);
    EXPECT_EQ(slider->upperValue(), 80);
    release(slider.get(), grab - QPoint(60, 0));
    EXPECT_EQ(slider->upperValue(), position);
    const std::string moved = "moved UpperHandle " + std::to_string(position);
    // The order matters: the move is reported during the drag, then the release sends the single
    // value's change, then the pair's, and "released" comes last.
    EXPECT_EQ(log.lines, (Lines{"pressed UpperHandle", moved, "upper " + std::to_string(position),
                                "values 20 " + std::to_string(position), "released UpperHandle"}));
}

TEST(RangeSliderMouse, DisabledWhileHeldLetsGo) {
    auto slider = newSlider();
    slider->setValues(20, 80);
    const QPoint grab = slider->handleRect(RangeSlider::LowerHandle).center();
    press(slider.get(), grab);
    moveTo(slider.get(), grab + QPoint(30, 0));
    // The log starts after the drag, so it holds just what disabling sends: the handle is reported
    // released without a mouse release.
    SignalLog log(slider.get());
    slider->setEnabled(false);
    EXPECT_FALSE(slider->isSliderDown());
    EXPECT_EQ(log.lines, (Lines{"released LowerHandle"}));
}

TEST(RangeSliderMouse, HandlesStopAtEachOther) {
    auto slider = newSlider();
    slider->setValues(20, 30);
    const QPoint grab = slider->handleRect(RangeSlider::LowerHandle).center();
    press(slider.get(), grab);
    // The pointer goes far beyond the upper handle, yet the lower value stops at 30 and does not
    // push the upper one along.
    moveTo(slider.get(), grab + QPoint(250, 0));
    release(slider.get(), grab + QPoint(250, 0));
    EXPECT_EQ(slider->lowerValue(), 30);
    EXPECT_EQ(slider->upperValue(), 30);
}

// The wheel moves the handle under the pointer, or else the current one, by three steps a notch.
TEST(RangeSliderWheel, MovesTheHoveredOrElseTheCurrentHandle) {
    auto slider = newSlider();
    slider->setValues(40, 60);
    slider->setCurrentHandle(RangeSlider::LowerHandle);
    // The upper handle is under the pointer, so it moves although the lower one is current: 60 + 3
    // = 63.
    EXPECT_TRUE(wheel(slider.get(), slider->handleRect(RangeSlider::UpperHandle).center(), 1));
    EXPECT_EQ(slider->upperValue(), 63);
    EXPECT_EQ(slider->lowerValue(), 40);
    // Over the span no single handle is hovered, so the current one moves, 40 - 3 = 37. This also
    // shows that the wheel over the upper handle did not make that one current.
    EXPECT_TRUE(wheel(slider.get(), slider->handleRect(RangeSlider::SpanHandle).center(), -1));
    EXPECT_EQ(slider->lowerValue(), 37);
    // With Ctrl a notch moves by a page of 10 instead of three steps, so 37 becomes 47.
    EXPECT_TRUE(
        wheel(slider.get(), slider->handleRect(RangeSlider::SpanHandle).center(), 1, Qt::ControlModifier));
    EXPECT_EQ(slider->lowerValue(), 47);
}

TEST(RangeSliderGeometry, InvertedAndVerticalPutTheMinimumWhereQSliderDoes) {
    auto slider = newSlider();
    // Inverted, the minimum is at the right, so the lower handle has the larger x. A vertical
    // slider has its minimum at the bottom, and as y grows downwards its lower handle has the
    // larger y.
    slider->setInvertedAppearance(true);
    EXPECT_GT(slider->handleRect(RangeSlider::LowerHandle).left(),
              slider->handleRect(RangeSlider::UpperHandle).left());
    auto vertical = newSlider(Qt::Vertical);
    EXPECT_GT(vertical->handleRect(RangeSlider::LowerHandle).top(),
              vertical->handleRect(RangeSlider::UpperHandle).top());
    // Dragged upwards, a vertical slider's lower handle takes higher values.
    vertical->setValues(10, 90);
    // The rectangle is read again after setValues(), because the handle has moved away from the
    // end of the groove.
    const QPoint grab = vertical->handleRect(RangeSlider::LowerHandle).center();
    press(vertical.get(), grab);
    moveTo(vertical.get(), grab - QPoint(0, 50));
    release(vertical.get(), grab - QPoint(0, 50));
    EXPECT_GT(vertical->lowerValue(), 10);
    EXPECT_EQ(vertical->upperValue(), 90);
}

} // namespace
} // namespace pennatrix_tests
