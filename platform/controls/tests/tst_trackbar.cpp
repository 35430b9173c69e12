/*
 * Checks that TrackBar raises clickEvent when the user changes the value by key, drag or a press
 * on the track, and stays silent when code changes it. Each test makes its own bar, puts a spy on
 * the signal and sends input straight to the widget without showing it. The mouse tests ask
 * handleRect for the thumb, because its place depends on the style in use.
 */
#include "platform/controls/trackbar.h"

#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>

using platform::controls::TrackBar;

class TrackBarTest : public QObject {
    Q_OBJECT

private slots:
    void keyboardChangeRaisesClick_data();
    void keyboardChangeRaisesClick();
    void draggingTheThumbRaisesClick();
    void clickOnTheTrackRaisesClick();
    void codeChangesRaiseNothing();

private:
    // The style works out the thumb from the option and not from the bar, so range, position,
    // steps and ticks are copied first. The result holds only until the size, the range or the
    // value changes.
    static QRect handleRect(TrackBar& bar) {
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
};

void TrackBarTest::keyboardChangeRaisesClick_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("clicks");
    QTest::newRow("right") << 1990 << int(Qt::Key_Right) << 1991 << 1;
    QTest::newRow("left") << 1990 << int(Qt::Key_Left) << 1989 << 1;
    // Page up raises the value, and the step of 5 is the bar's own default, as the test sets none.
    QTest::newRow("page up") << 1990 << int(Qt::Key_PageUp) << 1995 << 1;
    QTest::newRow("page down") << 1990 << int(Qt::Key_PageDown) << 1985 << 1;
    QTest::newRow("end") << 1990 << int(Qt::Key_End) << 2005 << 1;
    QTest::newRow("home") << 1990 << int(Qt::Key_Home) << 1980 << 1;
    // A key that cannot move the value raises no click.
    QTest::newRow("right at the maximum") << 2005 << int(Qt::Key_Right) << 2005 << 0;
    QTest::newRow("left at the minimum") << 1980 << int(Qt::Key_Left) << 1980 << 0;
}

void TrackBarTest::keyboardChangeRaisesClick() {
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, value);
    QFETCH(int, clicks);
    TrackBar bar;
    bar.setRange(1980, 2005);
    bar.setValue(start);
    QSignalSpy spy(&bar, &TrackBar::clickEvent);
    // Read inside the handler, because a click must come after the value has changed: code that
    // reacts to it reads the bar. It stays -1 when no click is raised.
    int seenInHandler = -1;
    connect(&bar, &TrackBar::clickEvent, &bar, [&] { seenInHandler = bar.value(); });
    QTest::keyClick(&bar, Qt::Key(key));
    QCOMPARE(bar.value(), value);
    QCOMPARE(spy.count(), clicks);
    if (clicks)
        QCOMPARE(seenInHandler, value);
}

void TrackBarTest::draggingTheThumbRaisesClick() {
    TrackBar bar;
    bar.resize(161, 25);
    bar.setRange(0, 5);
    QSignalSpy spy(&bar, &TrackBar::clickEvent);
    const QRect handle = handleRect(bar);
    QTest::mousePress(&bar, Qt::LeftButton, {}, handle.center());
    // The last pixel is beyond where the middle of the thumb can go, so the value ends at the
    // maximum whatever the thumb's width.
    QTest::mouseMove(&bar, QPoint(bar.width() - 1, handle.center().y()));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 1, handle.center().y()));
    QCOMPARE(bar.value(), 5);
    // How many clicks a drag raises is left open; only none at all is wrong.
    QVERIFY(spy.count() >= 1);
}

void TrackBarTest::clickOnTheTrackRaisesClick() {
    TrackBar bar;
    bar.resize(161, 25);
    bar.setRange(1, 10);
    bar.setPageStep(1);
    QSignalSpy spy(&bar, &TrackBar::clickEvent);
    // The value starts at the minimum, so the thumb is at the left end and this point is on the
    // bare track.
    const QPoint right(bar.width() - 4, handleRect(bar).center().y());
    QTest::mousePress(&bar, Qt::LeftButton, {}, right);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, right);
    QVERIFY(bar.value() > 1);
    // With a page step of 1, each step away from 1 owes exactly one click: value 2 goes with one,
    // value 3 with two.
    QCOMPARE(spy.count(), bar.value() - 1);
}

void TrackBarTest::codeChangesRaiseNothing() {
    TrackBar bar;
    QSignalSpy spy(&bar, &TrackBar::clickEvent);
    bar.setRange(1, 10);
    bar.setValue(7);
    bar.setMaximum(5); // clamps the value
    bar.setMinimum(6); // and again
    // The maximum of 5 pulls 7 down to 5. The minimum of 6 then lies above it, so it lifts the
    // maximum along and the value to 6. Neither clamp may count as a click.
    QCOMPARE(bar.value(), 6);
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(TrackBarTest)
#include "tst_trackbar.moc"
