// RangeSlider's values, keys and signals: what a program sees through the public API.
#include "ActiveX_Slider/widget/tests/sliderfixture.h"

#include "platform/runtime/tests/namedcase.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace pennatrix_tests {
namespace {

using Lines = std::vector<std::string>;

// The size policy follows the orientation: the slider expands along its axis and is fixed across
// it, so the vertical one has the two policies swapped.
TEST(RangeSliderDefaults, AreQSlidersWithTheHandlesAtTheEnds) {
    RangeSlider slider;
    EXPECT_EQ(slider.minimum(), 0);
    EXPECT_EQ(slider.maximum(), 99);
    EXPECT_EQ(slider.lowerValue(), 0);
    EXPECT_EQ(slider.upperValue(), 99);
    EXPECT_EQ(slider.singleStep(), 1);
    EXPECT_EQ(slider.pageStep(), 10);
    EXPECT_TRUE(slider.hasTracking());
    EXPECT_EQ(slider.orientation(), Qt::Horizontal);
    EXPECT_EQ(slider.look(), RangeSlider::StyleLook);
    EXPECT_EQ(slider.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(slider.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    RangeSlider vertical(Qt::Vertical);
    EXPECT_EQ(vertical.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(vertical.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

// The event is handled before sendEvent returns, so callers can read the new value at once.
// Sending it straight to the slider needs neither a shown window nor the focus.
void sendKey(RangeSlider* slider, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(slider, &press);
}

// Index 0 is the lower handle and 1 the upper. The result is null when the slider has no
// accessible interface or no such child.
QAccessibleValueInterface* thumbValue(RangeSlider* slider, int index) {
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(slider);
    return group && group->child(index) ? group->child(index)->valueInterface() : nullptr;
}

// One change from one source, on a slider at 10..20 of 0..99 whose upper handle is current; the
// signals it must send, NOTIFY signals first and valuesChanged last.
struct ChangeCase : platform::testing::NamedCase {
    std::function<void(RangeSlider*)> change;
    // The exact lines in the order they are sent; an empty list means that the change must send
    // nothing.
    Lines sent;
};

class RangeSliderChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(RangeSliderChange, SendsItsSignalsOnce) {
    auto slider = newSlider();
    slider->setValues(10, 20);
    slider->setCurrentHandle(RangeSlider::UpperHandle);
    // The log is attached after the setup, so the signals of setValues above are not in it.
    SignalLog log(slider.get());
    GetParam().change(slider.get());
    // Comparing whole lists also catches a signal that is sent twice, out of order, or for an end
    // that did not move.
    EXPECT_EQ(log.lines, GetParam().sent);
}

// An end that stays put sends no line: a minimum of 12 moves 10..20 to 12..20, which gives "lower
// 12" but no "upper". Code that sets the lower value to 30 pushes the upper one to 30 as well,
// while a key or assistive technology stops at the other handle: Home on the upper handle ends at
// 10, not 0. The wheel case expects the current handle to go from 20 to 23, three single steps,
// although the pointer is over neither handle.
INSTANTIATE_TEST_SUITE_P(
    RangeSlider, RangeSliderChange,
    testing::Values(ChangeCase{{"NewRangeKeepingTheValues"},
                               [](RangeSlider* s) { s->setRange(0, 100); },
                               {"range 0 100"}},
                    ChangeCase{{"NewRangeClampingBothValues"},
                               [](RangeSlider* s) { s->setRange(15, 18); },
                               {"range 15 18", "lower 15", "upper 18", "values 15 18"}},
                    ChangeCase{{"NewMinimumAboveTheLowerValue"},
                               [](RangeSlider* s) { s->setMinimum(12); },
                               {"range 12 99", "lower 12", "values 12 20"}},
                    ChangeCase{{"LowerValueFromCodePushingTheUpper"},
                               [](RangeSlider* s) { s->setLowerValue(30); },
                               {"lower 30", "upper 30", "values 30 30"}},
                    ChangeCase{{"BothValuesInReverseOrder"},
                               [](RangeSlider* s) { s->setValues(60, 40); },
                               {"lower 40", "upper 60", "values 40 60"}},
                    ChangeCase{{"ValueThatIsAlreadySet"}, [](RangeSlider* s) { s->setLowerValue(10); }, {}},
                    ChangeCase{{"ArrowKey"},
                               [](RangeSlider* s) { sendKey(s, Qt::Key_Right); },
                               {"upper 21", "values 10 21"}},
                    ChangeCase{{"KeyAgainstTheOtherHandle"},
                               [](RangeSlider* s) { sendKey(s, Qt::Key_Home); },
                               {"upper 10", "values 10 10"}},
                    ChangeCase{{"KeyAtAStopSendsNothingMore"},
                               [](RangeSlider* s) {
                                   // The first Home takes the lower handle from 10 to 0. The
                                   // second finds it there already, so the expected list holds one
                                   // change, not two.
                                   s->setCurrentHandle(RangeSlider::LowerHandle);
                                   sendKey(s, Qt::Key_Home);
                                   sendKey(s, Qt::Key_Home);
                               },
                               {"lower 0", "values 0 20"}},
                    ChangeCase{{"WheelOverNoHandle"},
                               [](RangeSlider* s) { wheel(s, QPoint(s->width() - 2, s->height() / 2), 1); },
                               {"upper 23", "values 10 23"}},
                    ChangeCase{{"AssistiveTechnologyStoppingAtTheOtherHandle"},
                               [](RangeSlider* s) { thumbValue(s, 1)->setCurrentValue(5); },
                               {"upper 10", "values 10 10"}},
                    ChangeCase{{"AssistiveTechnology"},
                               [](RangeSlider* s) { thumbValue(s, 0)->setCurrentValue(3); },
                               {"lower 3", "values 3 20"}}),
    platform::testing::caseName);

// A key on the current handle of a slider at 40..60 of 0..99, page step 10.
struct KeyCase : platform::testing::NamedCase {
    RangeSlider::Handle handle;
    Qt::Key key;
    // Both ends are expected, not just the one that moves, so a key that also shifts the other
    // handle fails the row.
    int lower, upper;
    // The rows fill these fields by position, so their order matters; the defaults let a row stop
    // at the last setting it varies.
    bool invertedControls = false;
    Qt::Orientation orientation = Qt::Horizontal;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

class RangeSliderKey : public testing::TestWithParam<KeyCase> {};

TEST_P(RangeSliderKey, MovesTheCurrentHandle) {
    const KeyCase& row = GetParam();
    auto slider = newSlider(row.orientation);
    slider->setValues(40, 60);
    slider->setInvertedControls(row.invertedControls);
    slider->setLayoutDirection(row.direction);
    // Keys carry no handle of their own: the current one takes them, so it has to be chosen before
    // the key is sent.
    slider->setCurrentHandle(row.handle);
    sendKey(slider.get(), row.key);
    EXPECT_EQ(slider->lowerValue(), row.lower);
    EXPECT_EQ(slider->upperValue(), row.upper);
}

// Home and End stop at the other handle: from 40..60, Home on the upper gives 40..40 and End on
// the lower 60..60. Inverted controls turn a step round, so Right takes 40 to 39 and PageUp takes
// 60 to 50. A right-to-left layout turns Left into a step up, 40 to 41, but only on a horizontal
// slider; on a vertical one Left still gives 39.
INSTANTIATE_TEST_SUITE_P(
    RangeSlider, RangeSliderKey,
    testing::Values(
        KeyCase{{"LeftLower"}, RangeSlider::LowerHandle, Qt::Key_Left, 39, 60},
        KeyCase{{"RightLower"}, RangeSlider::LowerHandle, Qt::Key_Right, 41, 60},
        KeyCase{{"UpUpper"}, RangeSlider::UpperHandle, Qt::Key_Up, 40, 61},
        KeyCase{{"DownUpper"}, RangeSlider::UpperHandle, Qt::Key_Down, 40, 59},
        KeyCase{{"PageUpLower"}, RangeSlider::LowerHandle, Qt::Key_PageUp, 50, 60},
        KeyCase{{"PageDownUpper"}, RangeSlider::UpperHandle, Qt::Key_PageDown, 40, 50},
        KeyCase{{"HomeLower"}, RangeSlider::LowerHandle, Qt::Key_Home, 0, 60},
        KeyCase{{"HomeUpperStopsAtLower"}, RangeSlider::UpperHandle, Qt::Key_Home, 40, 40},
        KeyCase{{"EndUpper"}, RangeSlider::UpperHandle, Qt::Key_End, 40, 99},
        KeyCase{{"EndLowerStopsAtUpper"}, RangeSlider::LowerHandle, Qt::Key_End, 60, 60},
        KeyCase{{"InvertedRightLower"}, RangeSlider::LowerHandle, Qt::Key_Right, 39, 60, true},
        KeyCase{{"InvertedPageUpUpper"}, RangeSlider::UpperHandle, Qt::Key_PageUp, 40, 50, true},
        KeyCase{{"VerticalUpLower"}, RangeSlider::LowerHandle, Qt::Key_Up, 41, 60, false, Qt::Vertical},
        KeyCase{{"RightToLeftLeftLower"},
                RangeSlider::LowerHandle,
                Qt::Key_Left,
                41,
                60,
                false,
                Qt::Horizontal,
                Qt::RightToLeft},
        KeyCase{{"RightToLeftVerticalLeftLower"},
                RangeSlider::LowerHandle,
                Qt::Key_Left,
                39,
                60,
                false,
                Qt::Vertical,
                Qt::RightToLeft}),
    platform::testing::caseName);

// A page step of 1000 is taken at each end of the int range, where a plain int sum would overflow,
// which is undefined behaviour in C++.
TEST(RangeSliderKey, StepsNearTheIntLimitsDoNotOverflow) {
    auto slider = newSlider();
    // The range has to be widened before the values are set, as values are clamped to the scale in
    // force.
    slider->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    slider->setValues(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    slider->setPageStep(1000);
    slider->setCurrentHandle(RangeSlider::UpperHandle);
    sendKey(slider.get(), Qt::Key_PageUp);
    EXPECT_EQ(slider->upperValue(), std::numeric_limits<int>::max());
    slider->setCurrentHandle(RangeSlider::LowerHandle);
    sendKey(slider.get(), Qt::Key_PageDown);
    EXPECT_EQ(slider->lowerValue(), std::numeric_limits<int>::min());
    // A step away from the limit must still move by the full 1000, which shows that the value is
    // held at the limit only while the step points past it.
    sendKey(slider.get(), Qt::Key_PageUp);
    EXPECT_EQ(slider->lowerValue(), std::numeric_limits<int>::min() + 1000);
}

// Tab reaches both handles, the lower one first, before it leaves the slider; Shift+Tab goes back.
TEST(RangeSliderFocus, TabGoesThroughBothHandles) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit;
    auto* slider = new RangeSlider;
    auto* after = new QLineEdit;
    // The tab order follows the order in which the widgets join the window, so the slider comes
    // between the two line edits.
    for (QWidget* widget :
         {static_cast<QWidget*>(before), static_cast<QWidget*>(slider), static_cast<QWidget*>(after)})
        layout->addWidget(widget);
    window.show();
    window.activateWindow();
    // Without an active window no widget has the focus, and the key clicks below would have no
    // target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::TabFocusReason);
    std::vector<std::string> stops;
    // Both handles live in one widget, so focusWidget alone cannot tell them apart; inside the
    // slider the current handle names the stop.
    auto where = [&] {
        QWidget* focus = QApplication::focusWidget();
        return focus == slider ? handleName(slider->currentHandle()) : focus == before ? "before" : "after";
    };
    // The first Tab enters at the lower handle, the second stays in the slider and moves to the
    // upper one, and the third leaves it.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops.push_back(where());
    }
    // Coming back from the widget after it, the slider is entered at its upper handle, so the
    // stops run in reverse.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        stops.push_back(where());
    }
    EXPECT_EQ(stops, (Lines{"LowerHandle", "UpperHandle", "after", "UpperHandle", "LowerHandle", "before"}));
}

// A slot of any of the slider's signals may delete it: the slider sends nothing more and touches
// nothing of itself after that (a sanitizer build sees any use after the deletion).
struct DeletionCase : platform::testing::NamedCase {
    // Connects a signal of the slider to the given slot. Wrapping the connection in a function
    // lets signals of different signatures share one table.
    std::function<void(RangeSlider*, std::function<void()>)> connect;
};

// The signal is a template parameter because each signature is a type of its own. The inner lambda
// takes no arguments, and Qt then drops those the signal carries.
template <typename Signal> DeletionCase deleteFrom(const char* name, Signal signal) {
    return {{name}, [signal](RangeSlider* slider, std::function<void()> slot) {
                QObject::connect(slider, signal, slider, [slot] { slot(); });
            }};
}

class RangeSliderDeletion : public testing::TestWithParam<DeletionCase> {};

TEST_P(RangeSliderDeletion, FromItsOwnSignalIsSafe) {
    QWidget window;
    // The window owns the slider. When the slot deletes it first, it removes itself from its
    // parent, so it is not deleted again with the window.
    auto* slider = new RangeSlider(&window);
    slider->setStyle(fusion());
    slider->resize(300, slider->sizeHint().height());
    // Turns null when the slider is deleted. The plain pointer does not, so the loop below asks
    // this one before each action.
    QPointer<RangeSlider> alive(slider);
    int deletions = 0;
    GetParam().connect(slider, [&] {
        // If the slot ran once more after the deletion, it would delete a null pointer, which does
        // nothing, but the count of 2 would fail the test.
        ++deletions;
        delete alive.data();
    });
    // Everything that sends signals, until the slider is gone.
    const std::vector<std::function<void()>> actions = {
        [&] { slider->setRange(10, 50); },
        [&] { press(slider, slider->handleRect(RangeSlider::UpperHandle).center()); },
        [&] { moveTo(slider, slider->handleRect(RangeSlider::UpperHandle).center() - QPoint(40, 0)); },
        [&] { release(slider, slider->handleRect(RangeSlider::UpperHandle).center()); },
    };
    // The range of 10..50 moves both ends of the default 0..99, so this first action is enough for
    // the range and value signals. The press, the move by 40 pixels and the release are there for
    // the other three. Once the slider is gone the remaining actions are skipped, as they would
    // use a dangling pointer.
    for (const auto& action : actions) {
        if (alive)
            action();
    }
    // Fails if no action sent the signal under test, so a case cannot pass without having deleted
    // the slider.
    EXPECT_FALSE(alive);
    EXPECT_EQ(deletions, 1);
}

// One row for each signal, as each is sent from a different point and the slider has to survive
// its own deletion at all of them.
INSTANTIATE_TEST_SUITE_P(RangeSlider, RangeSliderDeletion,
                         testing::Values(deleteFrom("ValuesChanged", &RangeSlider::valuesChanged),
                                         deleteFrom("LowerValueChanged", &RangeSlider::lowerValueChanged),
                                         deleteFrom("UpperValueChanged", &RangeSlider::upperValueChanged),
                                         deleteFrom("RangeChanged", &RangeSlider::rangeChanged),
                                         deleteFrom("SliderPressed", &RangeSlider::sliderPressed),
                                         deleteFrom("SliderMoved", &RangeSlider::sliderMoved),
                                         deleteFrom("SliderReleased", &RangeSlider::sliderReleased)),
                         platform::testing::caseName);

} // namespace
} // namespace pennatrix_tests
