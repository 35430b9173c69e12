// rangeSlider by keys and through a screen reader's eyes, hosted in a window as a program hosts it:
// real key events on the thumbs, Changed through an advised sink, the accessibility interfaces Qt
// hands to assistive technology.
#include "ActiveX_Slider/pennatrixids.h"
#include "ActiveX_Slider/rangesliderconstituents.h"
#include "ActiveX_Slider/tests/recordingslider.h"

#include "platform/com/controlhosting.h"
#include "platform/com/propertyaccess.h"
#include "platform/controls/controlhost.h"
#include "platform/controls/form.h"
#include "platform/controls/tests/accessibilityrecorder.h"
#include "platform/runtime/tests/namedcase.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace platform::com;
using platform::Variant;
using Thumb = pennatrixocx::IRangeSliderConstituents::Thumb;
using Values = std::pair<int, int>;

// One instance hosted in a shown window between two buttons, with a sink that records Changed.
struct HostedSlider : pennatrixocx::testing::RecordingSlider {
    // Builds the window in an order the tests lean on: the host stands between the two buttons in
    // the tab chain, Range is put before the form is shown, and the constructor goes on only after
    // waiting for the form to become active. In an inactive window QApplication::focusWidget()
    // would not report the thumb a test has just focused.
    explicit HostedSlider(std::int16_t range) {
        form.setClientSize(QSize(300, 120));
        before = new QPushButton(QStringLiteral("before"), &form);
        host = new platform::controls::ControlHost(&form, dispatch.as<IControlWindow>().get(),
                                                   QRectF(300, 600, 2310, 405));
        after = new QPushButton(QStringLiteral("after"), &form);
        after->move(0, 80);
        QWidget::setTabOrder(before, host);
        QWidget::setTabOrder(host, after);
        put(pennatrixocx::kDispRange, range);
        form.show();
        // EXPECT and not ASSERT, because a fatal Google Test assertion returns from the function
        // and does not compile in a constructor. A form that does not become active is reported,
        // and the test still runs on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    int property(DispId id) const { return getProperty(dispatch.get(), id).toInt16(); }
    // Narrows the value to 16 bits, the type the properties are read back in, so callers must stay
    // within 32767. The largest range used here is 5500.
    void put(DispId id, int value) { putProperty(dispatch.get(), id, Variant(std::int16_t(value))); }
    Values values() const {
        return {property(pennatrixocx::kDispRangeLeft), property(pennatrixocx::kDispRangeRight)};
    }
    QWidget* thumb(Thumb which) const { return inside->thumb(which); }
    float thumbLeft(Thumb which) const { return inside->thumbLeft(which); }
    // Both thumbs where a drag left them, the values following as after any move.
    void placeThumbs(float left, float right) {
        inside->setThumbLeft(Thumb::Left, left);
        inside->setThumbLeft(Thumb::Right, right);
        // Putting Range again with its own value has the control work out its values from the new
        // positions: 100 and 2050 at range 500 give 27 and 500. This must raise no Changed, since
        // the tests expect a single event after the key that follows.
        put(pennatrixocx::kDispRange, property(pennatrixocx::kDispRange));
    }
    void key(Thumb which, Qt::Key key) {
        // The thumb gets real focus first, as it must have before a user can type to it. The key
        // then goes straight to that same thumb as a press and a release.
        thumb(which)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(thumb(which), key);
    }
    // One move of the held thumb that puts its left edge at left (twips).
    void pointerTo(Thumb which, float left) {
        QWidget* widget = thumb(which);
        // The thumb is held at its own x of 0, so the distance in twips divided by 15 is the
        // pointer's new local x in pixels. One unit at range 500 is 3.64 twips, about 0.24 px, so
        // a whole-pixel position could not reach it. The point is worked out before the press,
        // while thumbLeft still gives the starting place.
        const QPointF at((left - thumbLeft(which)) / 15.0, 5);
        send(widget, QEvent::MouseButtonPress, QPointF(0, 5), Qt::LeftButton, Qt::LeftButton);
        // A move has no button of its own, so NoButton goes with a mask that still holds the left
        // one. The release is the reverse: it names the button and the mask is already empty.
        send(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        send(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    static void send(QWidget* widget, QEvent::Type type, const QPointF& local, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
        // The event can live on the stack because sendEvent delivers it before returning and does
        // not take ownership, unlike postEvent.
        QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    // Destroyed before the base part that holds dispatch, so the window goes while the control's
    // interface is still held. The buttons are plain pointers because form, as their parent,
    // deletes them.
    platform::controls::Form form;
    QPushButton* before = nullptr;
    platform::controls::ControlHost* host = nullptr;
    QPushButton* after = nullptr;
};

// The base comes first in the aggregate, so the string that opens a case initializes NamedCase and
// the other values follow in the order of the fields below.
struct KeyCase : platform::testing::NamedCase {
    std::int16_t range;
    // Starting left edges in twips. The left thumb runs from 0 to 1820 and the right one from 230
    // to 2050, and they can come no closer than 230. A left thumb at x stands for x * range /
    // 1820, a right one for (x - 230) * range / 1820, both rounded to the nearest unit.
    float leftThumb, rightThumb;
    Thumb thumb;
    Qt::Key key;
    float movedTo; // Left of the thumb after the key
    Values values;
};

class ThumbKeys : public ::testing::TestWithParam<KeyCase> {};

// The key moves the thumb, raises Changed once with the new values, and leaves the control exactly as
// one pointer move of the held thumb to the same place does.
TEST_P(ThumbKeys, MoveOneThumbAndRaiseChangedOnceAsAPointerMoveWould) {
    const KeyCase& c = GetParam();
    const Thumb other = c.thumb == Thumb::Left ? Thumb::Right : Thumb::Left;
    HostedSlider byKey(c.range);
    byKey.placeThumbs(c.leftThumb, c.rightThumb);
    byKey.key(c.thumb, c.key);
    EXPECT_NEAR(byKey.thumbLeft(c.thumb), c.movedTo, 1e-3);
    // Compared exactly, because the other thumb must not be touched at all. The moved thumb comes
    // out of float arithmetic and gets a tolerance.
    EXPECT_EQ(byKey.thumbLeft(other), other == Thumb::Left ? c.leftThumb : c.rightThumb);
    EXPECT_EQ(byKey.values(), c.values);
    // One entry is expected even in the cases where the thumb cannot move: a movement key at the
    // end of the travel still raises Changed, with the values unchanged.
    ASSERT_EQ(byKey.events, std::vector<Values>{c.values});

    // A fresh instance from the same starting positions, so that neither the key's event nor the
    // place it left the thumb in reaches the pointer run.
    HostedSlider byPointer(c.range);
    byPointer.placeThumbs(c.leftThumb, c.rightThumb);
    byPointer.pointerTo(c.thumb, c.movedTo);
    EXPECT_NEAR(byPointer.thumbLeft(c.thumb), byKey.thumbLeft(c.thumb), 1e-3);
    EXPECT_EQ(byPointer.events, byKey.events);
    // The track is compared as well, so a key that moved the thumb but did not update the track as
    // a pointer move does would fail here.
    const QLineF pointerTrack = byPointer.inside->track(), keyTrack = byKey.inside->track();
    EXPECT_NEAR(pointerTrack.x1(), keyTrack.x1(), 1e-3);
    EXPECT_NEAR(pointerTrack.x2(), keyTrack.x2(), 1e-3);
}

// Twips per unit at range 500: 1820 twips of travel over 500 units, 3.64 each.
constexpr float kPriceUnit = 1820.0f / 500;

// Arrows step one unit, the page keys a tenth of the range, and Home and End go as far as the
// other thumb allows. With the right thumb at 1500, End takes the left one to 1500 - 230 = 1270;
// 1270 / 3.64 is 348.9, so both ends read 349. At range 5500 a page is 550: the right thumb goes
// from 5500 to 4950, which lies at 230 + 4950 * 1820 / 5500 = 1868 twips.
INSTANTIATE_TEST_SUITE_P(
    EachKey, ThumbKeys,
    ::testing::Values(
        KeyCase{"LeftRight", 500, 0, 2050, Thumb::Left, Qt::Key_Right, kPriceUnit, {1, 500}},
        KeyCase{"LeftUp", 500, 0, 2050, Thumb::Left, Qt::Key_Up, kPriceUnit, {1, 500}},
        KeyCase{"LeftLeftAtTheEndStays", 500, 0, 2050, Thumb::Left, Qt::Key_Left, 0, {0, 500}},
        KeyCase{"LeftDown", 500, 10 * kPriceUnit, 2050, Thumb::Left, Qt::Key_Down, 9 * kPriceUnit, {9, 500}},
        // 100 twips shows 27: one step lands on the position of 28.
        KeyCase{
            "LeftRightOffTheGrid", 500, 100, 2050, Thumb::Left, Qt::Key_Right, 28 * kPriceUnit, {28, 500}},
        KeyCase{"LeftPageUp", 500, 0, 2050, Thumb::Left, Qt::Key_PageUp, 50 * kPriceUnit, {50, 500}},
        KeyCase{"LeftPageDownStopsAtTheEnd",
                500,
                30 * kPriceUnit,
                2050,
                Thumb::Left,
                Qt::Key_PageDown,
                0,
                {0, 500}},
        KeyCase{"LeftHome", 500, 910, 2050, Thumb::Left, Qt::Key_Home, 0, {0, 500}},
        KeyCase{"LeftEndStopsAgainstTheRightThumb", 500, 0, 1500, Thumb::Left, Qt::Key_End, 1270, {349, 349}},
        KeyCase{"LeftRightAgainstTheOtherThumbStays",
                500,
                1000,
                1230,
                Thumb::Left,
                Qt::Key_Right,
                1000,
                {275, 275}},
        KeyCase{"RightLeft", 500, 0, 2050, Thumb::Right, Qt::Key_Left, 230 + 499 * kPriceUnit, {0, 499}},
        KeyCase{"RightDown", 500, 0, 2050, Thumb::Right, Qt::Key_Down, 230 + 499 * kPriceUnit, {0, 499}},
        KeyCase{"RightRightAtTheEndStays", 500, 0, 2050, Thumb::Right, Qt::Key_Right, 2050, {0, 500}},
        KeyCase{"RightUp",
                500,
                0,
                230 + 300 * kPriceUnit,
                Thumb::Right,
                Qt::Key_Up,
                230 + 301 * kPriceUnit,
                {0, 301}},
        KeyCase{
            "RightPageDown", 500, 0, 2050, Thumb::Right, Qt::Key_PageDown, 230 + 450 * kPriceUnit, {0, 450}},
        KeyCase{"RightPageUpStopsAtTheEnd", 500, 0, 1900, Thumb::Right, Qt::Key_PageUp, 2050, {0, 500}},
        KeyCase{"RightHomeStopsAgainstTheLeftThumb",
                500,
                910,
                2050,
                Thumb::Right,
                Qt::Key_Home,
                1140,
                {250, 250}},
        KeyCase{"RightEnd", 500, 0, 1000, Thumb::Right, Qt::Key_End, 2050, {0, 500}},
        KeyCase{"FloorAreaLeftRight", 5500, 0, 2050, Thumb::Left, Qt::Key_Right, 1820.0f / 5500, {1, 5500}},
        KeyCase{
            "FloorAreaRightPageDown", 5500, 0, 2050, Thumb::Right, Qt::Key_PageDown, 230 + 1638, {0, 4950}}),
    platform::testing::caseName);

// The counterpart of the cases where a thumb already at its end still raises Changed: these keys
// are not movement keys, so no event at all may come.
TEST(ThumbKeysOther, AKeyThatMovesNothingRaisesNothing) {
    HostedSlider slider(500);
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape})
        slider.key(Thumb::Right, key);
    EXPECT_TRUE(slider.events.empty());
    EXPECT_EQ(slider.thumbLeft(Thumb::Right), 2050);
    EXPECT_EQ(slider.values(), Values(0, 500));
}

TEST(ThumbFocus, AClickOnAThumbGivesItTheKeys) {
    HostedSlider slider(500);
    // Focus starts on the button, so finding it on the thumb afterwards is the work of the click.
    slider.before->setFocus();
    // Through the window system, as a real click comes: only such a press moves the focus.
    QTest::mouseClick(slider.thumb(Thumb::Right), Qt::LeftButton, {}, QPoint(3, 5));
    EXPECT_EQ(QApplication::focusWidget(), slider.thumb(Thumb::Right));
    // A single step from 500 to 499 also shows that the click, a press and release without a move,
    // left the thumb where it was.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(slider.values(), Values(0, 499));
}

// The host stands for the control in the window's tab order; inside, the left thumb comes first.
TEST(ThumbFocus, TabGoesThroughBothThumbsInTheirOrderAndBack) {
    HostedSlider slider(500);
    slider.before->setFocus(Qt::TabFocusReason);
    const std::vector<QWidget*> forward = {slider.thumb(Thumb::Left), slider.thumb(Thumb::Right),
                                           slider.after};
    for (QWidget* expected : forward) {
        // The key goes to whatever holds the focus now, so each round depends on the one before:
        // after one wrong stop the later rounds start from the wrong place too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << qPrintable(expected->objectName());
    }
    // The way back starts on the after button, where the first loop ended, so that button is not
    // in this list.
    const std::vector<QWidget*> backward = {slider.thumb(Thumb::Right), slider.thumb(Thumb::Left),
                                            slider.before};
    for (QWidget* expected : backward) {
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), expected) << qPrintable(expected->objectName());
    }
}

TEST(ThumbFocus, OnlyTheFocusedThumbLooksDifferent) {
    HostedSlider slider(500);
    slider.before->setFocus();
    // Both reference pictures are taken while the button has the focus, so they show the thumbs
    // without any focus mark.
    const QImage leftPlain = slider.thumb(Thumb::Left)->grab().toImage();
    const QImage rightPlain = slider.thumb(Thumb::Right)->grab().toImage();
    slider.thumb(Thumb::Right)->setFocus(Qt::TabFocusReason);
    EXPECT_NE(slider.thumb(Thumb::Right)->grab().toImage(), rightPlain);
    EXPECT_EQ(slider.thumb(Thumb::Left)->grab().toImage(), leftPlain);
    slider.after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(slider.thumb(Thumb::Right)->grab().toImage(), rightPlain);
}

class ThumbAccessibility : public ::testing::Test {
protected:
    // The name goes on the control's own widget, and the thumbs build theirs from it: "Price"
    // gives "Price from" and "Price to".
    void SetUp() override { slider.host->window()->setAccessibleName(QStringLiteral("Price")); }

    // Qt caches the interface and keeps ownership of it, so the tests must not delete the pointer.
    static QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

    HostedSlider slider{500};
};

TEST_F(ThumbAccessibility, TheControlIsAGroupOfTwoSlidersNamedForItsEnds) {
    QAccessibleInterface* control = of(slider.host->window());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->role(), QAccessible::Grouping);
    EXPECT_EQ(control->text(QAccessible::Name), QStringLiteral("Price"));
    // Fatal, because the loop below asks for children 0 and 1.
    ASSERT_EQ(control->childCount(), 2);
    const struct {
        Thumb thumb;
        const char* name;
        int value;
    } ends[] = {{Thumb::Left, "Price from", 0}, {Thumb::Right, "Price to", 500}};
    for (int k = 0; k < 2; ++k) {
        QAccessibleInterface* thumb = control->child(k);
        ASSERT_NE(thumb, nullptr);
        EXPECT_EQ(thumb->object(), slider.thumb(ends[k].thumb));
        EXPECT_EQ(thumb->role(), QAccessible::Slider);
        EXPECT_EQ(thumb->text(QAccessible::Name), QString::fromUtf8(ends[k].name));
        // The tree must hold in both directions: the child leads back to the group, and the group
        // finds the child at the index it was fetched from.
        EXPECT_EQ(thumb->parent(), control);
        EXPECT_EQ(control->indexOfChild(thumb), k);
        EXPECT_TRUE(thumb->state().focusable);
        QAccessibleValueInterface* value = thumb->valueInterface();
        ASSERT_NE(value, nullptr) << ends[k].name;
        EXPECT_EQ(value->currentValue().toInt(), ends[k].value);
        EXPECT_EQ(value->minimumValue().toInt(), 0);
        EXPECT_EQ(value->maximumValue().toInt(), 500);
        EXPECT_EQ(value->minimumStepSize().toInt(), 1);
    }
}

TEST_F(ThumbAccessibility, OnlyTheThumbReadsAsFocused) {
    slider.thumb(Thumb::Left)->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(of(slider.thumb(Thumb::Left))->state().focused);
    EXPECT_FALSE(of(slider.thumb(Thumb::Right))->state().focused);
    // Neither the group nor the host may claim the focus along with the thumb, or a reader would
    // find several focused objects.
    EXPECT_FALSE(of(slider.host->window())->state().focused);
    EXPECT_FALSE(of(slider.host)->state().focused);
}

TEST_F(ThumbAccessibility, EveryMoveThatChangesAValueIsAnnounced) {
    platform::controls::testing::AccessibilityRecorder recorder;
    slider.key(Thumb::Right, Qt::Key_Left);
    slider.key(Thumb::Left, Qt::Key_PageUp);
    slider.pointerTo(Thumb::Left, 100 * kPriceUnit);
    slider.key(Thumb::Left, Qt::Key_Home);
    slider.key(Thumb::Left, Qt::Key_Home); // no move, no change
    // The pointer move ends at 364 twips, which is 100 units. The second Home adds no entry,
    // although a key at the end still raises Changed: announcements follow the value, not the
    // event.
    const std::vector<std::pair<QObject*, int>> expected = {{slider.thumb(Thumb::Right), 499},
                                                            {slider.thumb(Thumb::Left), 50},
                                                            {slider.thumb(Thumb::Left), 100},
                                                            {slider.thumb(Thumb::Left), 0}};
    std::vector<std::pair<QObject*, int>> seen;
    for (const auto& event : recorder.events(QAccessible::ValueChanged))
        seen.push_back({event.object.data(), event.value.toInt()});
    EXPECT_EQ(seen, expected);
}

TEST_F(ThumbAccessibility, AValueSetByAssistiveTechnologyMovesTheThumbLikeThePointer) {
    of(slider.thumb(Thumb::Right))->valueInterface()->setCurrentValue(321);
    EXPECT_EQ(slider.values(), Values(0, 321));
    EXPECT_EQ(slider.events, std::vector<Values>{Values(0, 321)});
    // The right thumb stands at 321, so a request for 400 takes the left one only that far and is
    // not refused.
    of(slider.thumb(Thumb::Left))->valueInterface()->setCurrentValue(400);
    EXPECT_EQ(slider.values(), Values(321, 321)) << "stopped against the right thumb";
}

// A host tells the thumbs its units beside the control's name; without them a reader hears the number.
TEST_F(ThumbAccessibility, TheThumbsReadTheirValuesInTheUnitsTheHostSets) {
    QLocale::setDefault(QLocale::c()); // its separators, whatever the machine's locale
    QWidget* face = slider.host->window();
    QAccessibleInterface* right = of(slider.thumb(Thumb::Right));
    EXPECT_EQ(right->text(QAccessible::Value), QString()) << "no units set";
    face->setProperty(pennatrixocx::kValueTextFormat, QStringLiteral("$%1"));
    EXPECT_EQ(right->text(QAccessible::Value), QStringLiteral("$500")) << "a scale of 1 when unset";
    // The text follows the property at once: no thumb moves between this line and the next check,
    // yet 500 is now read as 500 * 1000.
    face->setProperty(pennatrixocx::kValueTextScale, 1000);
    EXPECT_EQ(right->text(QAccessible::Value), QStringLiteral("$500,000"));
    slider.key(Thumb::Right, Qt::Key_Left);
    EXPECT_EQ(right->text(QAccessible::Value), QStringLiteral("$499,000"));
    EXPECT_EQ(of(slider.thumb(Thumb::Left))->text(QAccessible::Value), QStringLiteral("$0"));
    // The default locale belongs to the whole process, so it is put back for later tests. The
    // checks above are non-fatal, so a failed one does not skip this line.
    QLocale::setDefault(QLocale::system());
}

} // namespace
