// Pennatrix::RangeSlider, the Qt face, against the component: the same real pointer and key events on
// both, in one shown window, must give the same values, the same events and the same pixels.
#include "ActiveX_Slider/pennatrixids.h"
#include "ActiveX_Slider/rangesliderconstituents.h"
#include "ActiveX_Slider/tests/recordingslider.h"

#include <pennatrix/rangeslider.h>

#include "platform/com/controlhosting.h"
#include "platform/com/propertyaccess.h"
#include "platform/runtime/tests/namedcase.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace platform::com;
using platform::Variant;
using Thumb = pennatrix::IRangeSliderConstituents::Thumb;
using Values = std::pair<int, int>;

// Turns the recorded two-argument signals into the same pairs that RecordingSlider keeps in
// events, so the widget's signals and the component's events compare directly, order included.
std::vector<Values> argumentsOf(const QSignalSpy& spy) {
    std::vector<Values> values;
    for (const QList<QVariant>& call : spy)
        values.push_back({call.at(0).toInt(), call.at(1).toInt()});
    return values;
}

// Takes the first argument of each recorded call, for signals that carry a single int.
std::vector<int> intsOf(const QSignalSpy& spy) {
    std::vector<int> values;
    for (const QList<QVariant>& call : spy)
        values.push_back(call.at(0).toInt());
    return values;
}

// The successive different values of one end, as its NOTIFY signal must report them.
std::vector<int> changesOf(const std::vector<Values>& events, int start, bool lower) {
    // Compares each event with the one before it, and the first with start. For the upper end with
    // start 500 and the events (50, 500) and (50, 50), the first adds nothing and the second adds
    // 50. An event that repeats the old values, as a key at the end raises, therefore adds nothing
    // to either end.
    std::vector<int> changes;
    int last = start;
    for (const Values& event : events) {
        const int value = lower ? event.first : event.second;
        if (value != last)
            changes.push_back(value);
        last = value;
    }
    return changes;
}

// One user action on one thumb: a drag by dx pixels with one button, or a key while it has the focus.
struct Step {
    Thumb thumb;
    // Whole pixels, positive to the right; not used when key is set.
    int dx = 0;
    Qt::MouseButton button = Qt::LeftButton;
    // Key_unknown marks the step as a drag. Any other key makes perform ignore dx and button.
    Qt::Key key = Qt::Key_unknown;
};

Step drag(Thumb thumb, int dx, Qt::MouseButton button = Qt::LeftButton) {
    return {thumb, dx, button, Qt::Key_unknown};
}
Step key(Thumb thumb, Qt::Key key) {
    return {thumb, 0, Qt::NoButton, key};
}

// The component (its window as a host places it) above the widget, in one shown window.
struct TwinSliders : pennatrix::testing::RecordingSlider {
    // Places both sliders in one window with the same range before it is shown, then waits for it
    // to become active, because the keys sent to the window reach a thumb only through the focus.
    // The range is narrowed to 16 bits for the component, so it must not exceed 32767.
    explicit TwinSliders(int range) {
        componentWindow = dispatch.as<IControlWindow>()->window();
        componentWindow->setParent(&window);
        componentWindow->move(0, 0);
        widget = new Pennatrix::RangeSlider(&window);
        widget->move(0, 40);
        putProperty(dispatch.get(), pennatrix::kDispRange, Variant(std::int16_t(range)));
        widget->setRange(range);
        window.resize(4000, 80);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Takes the component's window out before the member window is destroyed, which would
    // otherwise delete it as a child. It was borrowed from the component, which the base part
    // still holds at this point.
    ~TwinSliders() { componentWindow->setParent(nullptr); }

    Values componentValues() const {
        return {getProperty(dispatch.get(), pennatrix::kDispRangeLeft).toInt16(),
                getProperty(dispatch.get(), pennatrix::kDispRangeRight).toInt16()};
    }
    Values widgetValues() const { return {widget->lowerValue(), widget->upperValue()}; }

    // The widget's thumb by the name the component's control gives it.
    QWidget* widgetThumb(Thumb which) const {
        // Yields null if the widget has no child of that name, and perform would then dereference
        // it, so the object names must stay in step with the component's.
        return widget->findChild<QWidget*>(which == Thumb::Left ? "picLeft" : "picRight");
    }

    // Sends the step through the window handle and not straight to the thumb, so Qt itself chooses
    // the receiver: the focus decides for keys, the position for a press. The handle exists
    // because the constructor has already shown the window.
    void perform(QWidget* thumb, const Step& step) {
        QWindow* handle = window.windowHandle();
        if (step.key != Qt::Key_unknown) {
            // The key is sent to the window, so without this it would go to whichever thumb was
            // used last.
            thumb->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(handle, step.key);
            return;
        }
        // The press point is mapped to window coordinates once, before anything moves. The later
        // points are counted from this fixed place and not from the thumb, which travels during
        // the drag.
        const QPoint grab = thumb->mapTo(&window, QPoint(2, 5));
        QTest::mousePress(handle, step.button, {}, grab);
        QTest::mouseMove(handle, grab + QPoint(step.dx, 0));
        QTest::mouseRelease(handle, step.button, {}, grab + QPoint(step.dx, 0));
    }

    // The component and the widget take each step in turn, so both are in the same state before
    // the next step starts.
    void performOnBoth(const Step& step) {
        perform(inside->thumb(step.thumb), step);
        perform(widgetThumb(step.thumb), step);
    }

    // Both pictures are brought to one pixel format, so that comparing them turns on the colours
    // alone.
    QImage grab(QWidget* face) const { return face->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Deletes widget as its child. It is destroyed after the destructor body has taken
    // componentWindow out, and before the base part.
    QWidget window;
    QWidget* componentWindow = nullptr;
    Pennatrix::RangeSlider* widget = nullptr;
};

struct ScriptCase : platform::testing::NamedCase {
    int range;
    std::vector<Step> steps;
    Values values;  // worked out by hand from the thumb rules
    size_t changed; // Changed events the component raises, valuesChanged signals the widget emits
};

class SameAsComponent : public ::testing::TestWithParam<ScriptCase> {};

// A press at 2 px into a thumb and one move of dx: the move event's X is (2 + dx) px, 15 twips each.
TEST_P(SameAsComponent, ValuesSignalsAndPixels) {
    const ScriptCase& c = GetParam();
    TwinSliders twins(c.range);
    // Read after the range is set, so it holds the ends from which the steps start, such as (0,
    // 1820). changesOf needs it to tell whether the first event changed anything.
    const Values start = twins.widgetValues();
    // The spies are attached after the constructor has set the range, so the notifications from
    // that are not counted.
    QSignalSpy valuesChanged(twins.widget, &Pennatrix::RangeSlider::valuesChanged);
    QSignalSpy lowerChanged(twins.widget, &Pennatrix::RangeSlider::lowerValueChanged);
    QSignalSpy upperChanged(twins.widget, &Pennatrix::RangeSlider::upperValueChanged);

    for (const Step& step : c.steps)
        twins.performOnBoth(step);

    EXPECT_EQ(twins.componentValues(), c.values);
    EXPECT_EQ(twins.widgetValues(), c.values);
    EXPECT_EQ(twins.events.size(), c.changed);
    // The full lists are compared, so the widget must emit the same pairs in the same order,
    // including those that repeat the old values.
    EXPECT_EQ(argumentsOf(valuesChanged), twins.events);
    // The single-ended signals are stricter than valuesChanged: they must come only when their own
    // end differs from its last value.
    EXPECT_EQ(intsOf(lowerChanged), changesOf(twins.events, start.first, true));
    EXPECT_EQ(intsOf(upperChanged), changesOf(twins.events, start.second, false));

    // One widget at a time can have the focus, so after the last step the focus frame would show
    // on one slider and not on the other. Clearing it leaves both plain for the comparison.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    const QImage component = twins.grab(twins.componentWindow);
    // Two null images would compare equal, so an empty picture must fail here first.
    ASSERT_FALSE(component.isNull());
    EXPECT_EQ(twins.grab(twins.widget), component);
}

using enum Thumb;

// A drag puts the thumb's edge under the pointer, so the 2 px of the press count. A drag of 10
// ends at 12 px, 12 * 15 = 180 twips and so 180 units. The right thumb with -50 goes -48 * 15 =
// -720, from 1820 to 1100. In ThumbsMeet the left thumb reaches 66 * 15 = 990, and the right one,
// aimed at 1820 - 1470 = 350, stops there too. Moves stopped at an end still count as an event;
// the right button counts none.
INSTANTIATE_TEST_SUITE_P(
    PointerAndKeys, SameAsComponent,
    ::testing::Values(
        // Range 1820: one unit per twip.
        ScriptCase{"LeftThumbRight", 1820, {drag(Left, 10)}, {180, 1820}, 1},
        ScriptCase{"LeftThumbStopsAtItsEnd", 1820, {drag(Left, -20)}, {0, 1820}, 1},
        ScriptCase{"LeftThumbStopsAgainstTheRight", 1820, {drag(Left, 200)}, {1820, 1820}, 1},
        ScriptCase{"RightThumbLeft", 1820, {drag(Right, -50)}, {0, 1100}, 1},
        ScriptCase{"RightThumbStopsAtItsEnd", 1820, {drag(Right, 5)}, {0, 1820}, 1},
        ScriptCase{"RightButtonMovesNothing", 1820, {drag(Left, 10, Qt::RightButton)}, {0, 1820}, 0},
        // Both thumbs to the middle: the right one stops against the left, at 990 + 230.
        ScriptCase{"ThumbsMeet", 1820, {drag(Left, 64), drag(Right, -100)}, {990, 990}, 2},
        ScriptCase{"StepKeys",
                   500,
                   {key(Left, Qt::Key_Right), key(Left, Qt::Key_Up), key(Right, Qt::Key_Left)},
                   {2, 499},
                   3},
        ScriptCase{"PageAndEndKeys", 500, {key(Left, Qt::Key_PageUp), key(Right, Qt::Key_Home)}, {50, 50}, 2},
        ScriptCase{"KeyAtTheEndStillRaises", 500, {key(Left, Qt::Key_Home)}, {0, 500}, 1},
        ScriptCase{"DragThenKeys",
                   500,
                   {drag(Left, 24), key(Left, Qt::Key_PageDown), key(Left, Qt::Key_End)},
                   {500, 500},
                   3}),
    platform::testing::caseName);

// Tab goes from the widget's left thumb to its right one, whose keys then move it.
TEST(RangeSliderWidget, TabReachesTheRightThumb) {
    TwinSliders twins(500);
    // Focus given to the slider as a whole must land on its left thumb, which the next line
    // checks.
    twins.widget->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), twins.widgetThumb(Left));
    QTest::keyClick(twins.window.windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), twins.widgetThumb(Right));
    QTest::keyClick(twins.window.windowHandle(), Qt::Key_Left);
    EXPECT_EQ(twins.widgetValues(), (Values{0, 499}));
}

// The focused thumb's dotted frame is the component's too.
TEST(RangeSliderWidget, FocusedThumbLooksAsTheComponentsDoes) {
    TwinSliders twins(500);
    // The focus can be in one place only, so the component is pictured first and the focus then
    // moves to the widget for the second picture.
    twins.inside->thumb(Right)->setFocus(Qt::TabFocusReason);
    const QImage component = twins.grab(twins.componentWindow);
    twins.widgetThumb(Right)->setFocus(Qt::TabFocusReason);
    const QImage widget = twins.grab(twins.widget);
    EXPECT_EQ(widget, component);
    // With the focus on the other thumb the picture must differ. This shows that the equality
    // above came from the frame on the right thumb and not from a frame that is missing in both.
    twins.widgetThumb(Left)->setFocus(Qt::TabFocusReason);
    EXPECT_NE(twins.grab(twins.widget), component);
}

// A screen reader sees the widget as the component: a group named as the program names the widget,
// holding the two thumbs as sliders whose values are the widget's, and moves them as a user would.
TEST(RangeSliderWidget, ScreenReaderSeesAGroupOfTwoSliders) {
    QWidget window;
    // Owned by window, which is declared first and deletes it at the end of the test.
    auto* slider = new Pennatrix::RangeSlider(&window);
    slider->setAccessibleName(QStringLiteral("Price"));
    slider->setRange(500);
    slider->setValues(100, 400);
    window.show();
    QSignalSpy valuesChanged(slider, &Pennatrix::RangeSlider::valuesChanged);

    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(slider);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("Price"));
    QAccessibleInterface* windowInterface = QAccessible::queryAccessibleInterface(&window);
    // The window must show the slider as its one child: the thumbs belong under the group and not
    // beside it.
    ASSERT_EQ(windowInterface->childCount(), 1);
    EXPECT_EQ(windowInterface->child(0)->object(), slider);
    ASSERT_EQ(group->childCount(), 2);
    const struct {
        const char* name;
        int value;
    } thumbs[] = {{"Price from", 100}, {"Price to", 400}};
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface* thumb = group->child(i);
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->role(), QAccessible::Slider);
        EXPECT_EQ(thumb->text(QAccessible::Name), QString::fromLatin1(thumbs[i].name));
        // Parent and index must both lead back to the group, since a reader may walk the tree in
        // either direction.
        EXPECT_EQ(thumb->parent()->object(), slider);
        EXPECT_EQ(group->indexOfChild(thumb), i);
        QAccessibleValueInterface* value = thumb->valueInterface();
        ASSERT_TRUE(value);
        EXPECT_EQ(value->currentValue().toInt(), thumbs[i].value);
        EXPECT_EQ(value->maximumValue().toInt(), 500);
    }

    // A value set through accessibility counts as a user's move and emits valuesChanged once with
    // both ends, while the setters called from code emit none.
    group->child(0)->valueInterface()->setCurrentValue(250);
    EXPECT_EQ(slider->lowerValue(), 250);
    ASSERT_EQ(valuesChanged.count(), 1);
    EXPECT_EQ(valuesChanged.at(0), (QList<QVariant>{250, 400}));
}

struct SetterCase : platform::testing::NamedCase {
    // The calls under test, run on a new slider with the spies already attached.
    std::function<void(Pennatrix::RangeSlider&)> act;
    int range;
    Values values;
    // The arguments each NOTIFY must carry, in order, counted from the new slider. A leading
    // setRange therefore shows up in them too.
    std::vector<int> rangeNotifies, lowerNotifies, upperNotifies;
};

class Setters : public ::testing::TestWithParam<SetterCase> {};

// Setting from code moves the thumbs and sends each NOTIFY once per change, never valuesChanged.
TEST_P(Setters, MoveThumbsAndNotifyWithoutValuesChanged) {
    const SetterCase& c = GetParam();
    // Neither shown nor given a parent: the setters must move the thumbs and notify without a
    // window on screen.
    Pennatrix::RangeSlider slider;
    QSignalSpy valuesChanged(&slider, &Pennatrix::RangeSlider::valuesChanged);
    QSignalSpy rangeChanged(&slider, &Pennatrix::RangeSlider::rangeChanged);
    QSignalSpy lowerChanged(&slider, &Pennatrix::RangeSlider::lowerValueChanged);
    QSignalSpy upperChanged(&slider, &Pennatrix::RangeSlider::upperValueChanged);
    // The spies are in place before this call, so the set-up calls inside a case are recorded
    // along with the one it is about.
    c.act(slider);
    EXPECT_EQ(slider.range(), c.range);
    EXPECT_EQ((Values{slider.lowerValue(), slider.upperValue()}), c.values);
    EXPECT_EQ(intsOf(rangeChanged), c.rangeNotifies);
    EXPECT_EQ(intsOf(lowerChanged), c.lowerNotifies);
    EXPECT_EQ(intsOf(upperChanged), c.upperNotifies);
    EXPECT_EQ(valuesChanged.count(), 0);
}

using Slider = Pennatrix::RangeSlider;

// A new slider has range 0 and both values 0. Setting the range to 500 leaves the thumbs at their
// ends, so the upper value goes from 0 to 500 and notifies, while the lower stays 0 and does not.
// That is why 500 opens the upper list wherever a case first sets this range.
INSTANTIATE_TEST_SUITE_P(
    EachSetter, Setters,
    ::testing::Values(
        SetterCase{"RangeOnANewSlider", [](Slider& s) { s.setRange(500); }, 500, {0, 500}, {500}, {}, {500}},
        SetterCase{"SameRangeTwice",
                   [](Slider& s) {
                       s.setRange(500);
                       // Nothing changes the second time, so each list still holds the
                       // notifications of the first call alone.
                       s.setRange(500);
                   },
                   500,
                   {0, 500},
                   {500},
                   {},
                   {500}},
        SetterCase{"RangeClampedTo16Bits",
                   [](Slider& s) { s.setRange(40000); },
                   32767,
                   {0, 32767},
                   {32767},
                   {},
                   {32767}},
        SetterCase{"LowerValue",
                   [](Slider& s) {
                       s.setRange(500);
                       s.setLowerValue(250);
                   },
                   500,
                   {250, 500},
                   {500},
                   {250},
                   {500}},
        SetterCase{"UpperValueByProperty",
                   [](Slider& s) {
                       // Goes through Qt's property system by name, as a form file or a style
                       // sheet would, and must give the same result and signals as the setters.
                       s.setProperty("range", 500);
                       s.setProperty("upperValue", 100);
                   },
                   500,
                   {0, 100},
                   {500},
                   {},
                   {500, 100}},
        SetterCase{"LowerValueStopsAgainstTheUpperThumb",
                   [](Slider& s) {
                       s.setRange(500);
                       s.setUpperValue(300);
                       // The upper thumb stands at 300, so the lower one stops there and notifies
                       // 300, not the 400 asked for.
                       s.setLowerValue(400);
                   },
                   500,
                   {300, 300},
                   {500},
                   {300},
                   {500, 300}},
        SetterCase{"LowerValueBelowTheScaleStopsAtZero",
                   [](Slider& s) {
                       s.setRange(500);
                       s.setLowerValue(100);
                       // Clamped to 0. The lower value was 100 before, so this is a change and
                       // notifies.
                       s.setLowerValue(-5);
                   },
                   500,
                   {0, 500},
                   {500},
                   {100, 0},
                   {500}},
        SetterCase{"UpperValueBeyondTheScaleStopsAtRange",
                   [](Slider& s) {
                       s.setRange(500);
                       s.setUpperValue(200);
                       s.setUpperValue(900);
                   },
                   500,
                   {0, 500},
                   {500},
                   {},
                   {500, 200, 500}},
        SetterCase{"ValuesAboveTheUpperThumbMoveItFirst",
                   [](Slider& s) {
                       s.setRange(500);
                       s.setValues(100, 200);
                       // From (100, 200) the upper thumb has to go first. If the lower one did, it
                       // would stop against 200 and send that as an extra value; the expected list
                       // goes straight from 100 to 300.
                       s.setValues(300, 400);
                   },
                   500,
                   {300, 400},
                   {500},
                   {100, 300},
                   {500, 200, 400}},
        SetterCase{"ValuesInTheWrongOrderAreSwapped",
                   [](Slider& s) {
                       s.setRange(500);
                       // The smaller number becomes the lower value whichever way round they are
                       // given, and each end notifies once with its final value.
                       s.setValues(400, 300);
                   },
                   500,
                   {300, 400},
                   {500},
                   {300},
                   {500, 400}},
        SetterCase{"NoScaleNoMove",
                   [](Slider& s) {
                       // With range 0 there is no scale to place a value on, so both calls leave
                       // the values at 0 and send nothing.
                       s.setLowerValue(5);
                       s.setUpperValue(5);
                   },
                   0,
                   {0, 0},
                   {},
                   {},
                   {}}),
    platform::testing::caseName);

// At a device pixel ratio of 2 the slider is drawn at twice the pixels, every edge on a pixel: no
// colour appears that the slider does not have at 1, as a smoothed or blurred thumb would show.
TEST(RangeSliderWidget, CrispAtDevicePixelRatioTwo) {
    Pennatrix::RangeSlider slider;
    slider.setRange(500);
    slider.setValues(120, 380);
    // Sized to the slider, one device pixel for each logical one. This picture is the reference
    // for the colours and for the final comparison.
    QImage single(slider.size(), QImage::Format_RGB32);
    slider.render(&single);
    QImage twice(slider.size() * 2, QImage::Format_RGB32);
    // Twice the pixels with a ratio of 2 keeps the logical size the same, so the slider paints
    // itself at double density and does not fill just a quarter of the image.
    twice.setDevicePixelRatio(2);
    slider.render(&twice);

    // The colours of the plain picture. Smoothing at an edge would mix two neighbours into a shade
    // that is not in this set.
    std::set<QRgb> singleColours;
    for (int y = 0; y < single.height(); ++y)
        for (int x = 0; x < single.width(); ++x)
            singleColours.insert(single.pixel(x, y));
    // Stops at the first strange colour and names its place, so one blurred edge does not report
    // thousands of pixels.
    for (int y = 0; y < twice.height(); ++y)
        for (int x = 0; x < twice.width(); ++x)
            ASSERT_TRUE(singleColours.count(twice.pixel(x, y)))
                << "pixel " << x << "," << y << " is " << std::hex << twice.pixel(x, y);
    // Each pixel at 1 is a block of four at 2, where the picture shows no line of one device pixel.
    EXPECT_EQ(twice.scaled(single.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation), single);
}

} // namespace
