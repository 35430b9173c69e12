/*
 * Checks when a track bar raises its click event: for changes the user makes by key, drag or a
 * press on the track, but not for changes made by code. Each test builds its own bar, sets the
 * range before attaching a spy, sends input straight to the widget and then compares the value
 * with the number of events. The key presses run from a table; the mouse tests ask the style where
 * the thumb is.
 */
#include "platform/controls/trackbar.h"
#include "platform/runtime/tests/namedcase.h"

#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

using platform::controls::TrackBar;

namespace {

// Fills a style option from the bar's public getters and asks the bar's own style for the thumb,
// so the mouse tests don't depend on the pixel layout of one style.
QRect handleRect(TrackBar& bar) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.tickPosition = bar.tickPosition();
    option.tickInterval = bar.tickInterval();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    return bar.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &bar);
}

// The value and the number of clicks expected after one press of the key, beginning from start.
struct KeyCase : platform::testing::NamedCase {
    int start;
    Qt::Key key;
    int value;
    int clicks;
};

using TrackBarKeys = testing::TestWithParam<KeyCase>;

TEST_P(TrackBarKeys, KeyboardChangeRaisesClick) {
    const KeyCase& c = GetParam();
    TrackBar bar;
    bar.setRange(1980, 2005);
    bar.setValue(c.start);
    QSignalSpy spy(&bar, &TrackBar::clickEvent);
    // Lies outside the range, so a handler that never ran can't pass for one that saw a proper
    // value.
    int seenInHandler = -1;
    // Reads the bar from within the event: the new value must already be in place when the click
    // is raised.
    QObject::connect(&bar, &TrackBar::clickEvent, &bar, [&] { seenInHandler = bar.value(); });
    QTest::keyClick(&bar, c.key);
    EXPECT_EQ(bar.value(), c.value);
    EXPECT_EQ(spy.count(), c.clicks);
    if (c.clicks) {
        EXPECT_EQ(seenInHandler, c.value);
    }
}

// The page rows rest on the bar's initial page step of 5, as in 1990 to 1995. At either end the
// key changes nothing, so no click is due.
INSTANTIATE_TEST_SUITE_P(Table, TrackBarKeys,
                         testing::Values(KeyCase{"Right", 1990, Qt::Key_Right, 1991, 1},
                                         KeyCase{"Left", 1990, Qt::Key_Left, 1989, 1},
                                         KeyCase{"PageUp", 1990, Qt::Key_PageUp, 1995, 1},
                                         KeyCase{"PageDown", 1990, Qt::Key_PageDown, 1985, 1},
                                         KeyCase{"End", 1990, Qt::Key_End, 2005, 1},
                                         KeyCase{"Home", 1990, Qt::Key_Home, 1980, 1},
                                         KeyCase{"RightAtTheMaximum", 2005, Qt::Key_Right, 2005, 0},
                                         KeyCase{"LeftAtTheMinimum", 1980, Qt::Key_Left, 1980, 0}),
                         platform::testing::caseName);

TEST(TrackBar, DraggingTheThumbRaisesClick) {
    TrackBar bar;
    bar.resize(161, 25);
    bar.setRange(0, 5);
    QSignalSpy spy(&bar, &TrackBar::clickEvent);
    const QRect handle = handleRect(bar);
    QTest::mousePress(&bar, Qt::LeftButton, {}, handle.center());
    QTest::mouseMove(&bar, QPoint(bar.width() - 1, handle.center().y()));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 1, handle.center().y()));
    EXPECT_EQ(bar.value(), 5);
    // How many values the drag passes on its way to 5 is left open; one click is the least.
    EXPECT_GE(spy.count(), 1);
}

TEST(TrackBar, ClickOnTheTrackRaisesClick) {
    TrackBar bar;
    bar.resize(161, 25);
    bar.setRange(1, 10);
    // With steps of one, every value passed must give one click. Starting from 1, a press that
    // ends at 4 has to raise 3.
    bar.setPageStep(1);
    QSignalSpy spy(&bar, &TrackBar::clickEvent);
    const QPoint right(bar.width() - 4, handleRect(bar).center().y());
    QTest::mousePress(&bar, Qt::LeftButton, {}, right);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, right);
    EXPECT_GT(bar.value(), 1);
    EXPECT_EQ(spy.count(), bar.value() - 1);
}

TEST(TrackBar, CodeChangesRaiseNothing) {
    TrackBar bar;
    QSignalSpy spy(&bar, &TrackBar::clickEvent);
    bar.setRange(1, 10);
    bar.setValue(7);
    bar.setMaximum(5); // clamps the value
    // A minimum above the maximum of 5 pushes the maximum up too, so the value goes from 7 to 5
    // and then to 6.
    bar.setMinimum(6); // and again
    EXPECT_EQ(bar.value(), 6);
    EXPECT_EQ(spy.count(), 0);
}

} // namespace
