/*
 * Drives check boxes, option buttons, command buttons and labels through code and through
 * synthetic mouse and key input, then compares the values they hold and the click events they
 * raise. A QSignalSpy is attached after the starting state is set, so that only the step under
 * test is counted. Positions are given in pixels wherever a click has to land on a certain spot,
 * and the label test compares rendered pixels instead of signals.
 */
#include "platform/controls/checkbox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/form.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/optionbutton.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"
#include "platform/runtime/tests/qtprinters.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform::controls;

namespace {

struct CheckBoxCase : platform::testing::NamedCase {
    int start;
    int written; // -1: the user clicks instead
    int value;
    int clicks;
};

using CheckBoxStates = testing::TestWithParam<CheckBoxCase>;

TEST_P(CheckBoxStates, ClickOrWriteGivesValueAndClicks) {
    const CheckBoxCase& c = GetParam();
    CheckBox box;
    box.setCaption("Tiny");
    box.setExtent(0, 0, 615, 255);
    box.setValue(c.start);
    ASSERT_EQ(box.value(), c.start);
    // Attached after the starting value is written, since a write that changes the value raises
    // clickEvent too and would be counted.
    QSignalSpy spy(&box, &CheckBox::clickEvent);
    if (c.written < 0)
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2));
    else
        box.setValue(c.written);
    EXPECT_EQ(box.value(), c.value);
    EXPECT_EQ(spy.count(), c.clicks);
}

// A click turns 0 into 1, 1 into 0 and the grayed 2 into 1, so the user never reaches 2. A write
// from code raises one click when it changes the value, as from 1 to 2, and none when it writes 1
// over 1.
INSTANTIATE_TEST_SUITE_P(Table, CheckBoxStates,
                         testing::Values(CheckBoxCase{"ClickUnchecked", 0, -1, 1, 1},
                                         CheckBoxCase{"ClickChecked", 1, -1, 0, 1},
                                         CheckBoxCase{"ClickGrayed", 2, -1, 1, 1},
                                         CheckBoxCase{"CodeGrays", 1, 2, 2, 1},
                                         CheckBoxCase{"CodeChecks", 0, 1, 1, 1},
                                         CheckBoxCase{"CodeWritesTheSameValue", 1, 1, 1, 0}),
                         platform::testing::caseName);

// A refused value must throw and leave the old one in place, not clamp 3 to 2.
TEST(Buttons, CheckBoxRejectsOtherValues) {
    CheckBox box;
    EXPECT_THROW(box.setValue(3), platform::RuntimeError);
    EXPECT_EQ(box.value(), 0);
}

// Two frames hold three options each, so options 0 to 2 compete with one another and 3 to 5 do so
// separately. Clicking option 0 must clear option 2 in its own frame and leave option 5 in the
// other.
TEST(Buttons, OptionButtonsExclusivePerContainer) {
    Form form;
    form.setScaleMode(ScaleMode::Pixels);
    auto* garage = new Frame(&form);
    auto* view = new Frame(&form);
    garage->setExtent(0, 0, 300, 25);
    view->setExtent(0, 30, 300, 25);
    std::vector<OptionButton*> options;
    for (Frame* frame : {garage, view}) {
        frame->setScaleMode(ScaleMode::Pixels);
        for (int i = 0; i < 3; ++i) {
            auto* option = new OptionButton(frame);
            option->setCaption("Option");
            option->setExtent(float(100 * i), 0, 90, 25);
            options.push_back(option);
        }
    }
    options[2]->setValue(true);
    options[5]->setValue(true);
    QSignalSpy chosen(options[0], &OptionButton::clickEvent);
    QSignalSpy dropped(options[2], &OptionButton::clickEvent);
    // The options are 25 pixels high, so y = 12 is the middle row and x = 6 is near the left edge.
    QTest::mouseClick(options[0], Qt::LeftButton, {}, QPoint(6, 12));
    const std::vector<bool> expected{true, false, false, false, false, true};
    std::vector<bool> values;
    std::transform(options.begin(), options.end(), std::back_inserter(values),
                   [](auto* o) { return o->value(); });
    EXPECT_EQ(values, expected);
    EXPECT_EQ(chosen.count(), 1);
    // Option 2 lost its selection to the click on option 0, and losing it must not count as a
    // click.
    EXPECT_EQ(dropped.count(), 0);
}

// Qt's own exclusive buttons ignore an attempt to uncheck the checked one. Here writing false must
// leave the group with nothing selected.
TEST(Buttons, OptionButtonCanBeCleared) {
    Frame frame;
    auto* yes = new OptionButton(&frame);
    auto* no = new OptionButton(&frame);
    yes->setValue(true);
    yes->setValue(false);
    EXPECT_FALSE(yes->value());
    EXPECT_FALSE(no->value());
    no->setValue(true); // the group stays exclusive afterwards
    yes->setValue(true);
    EXPECT_FALSE(no->value());
}

TEST(Buttons, AccessKeyClicksAtOnce) {
    Form form;
    form.setScaleMode(ScaleMode::Pixels);
    form.setClientSize({200, 100});
    auto* exit = new CommandButton(&form);
    exit->setCaption("E&xit");
    exit->setExtent(8, 8, 113, 25);
    QSignalSpy spy(exit, &CommandButton::clickEvent);
    // Qt delivers shortcuts to the active window, so the form has to be shown and active before a
    // key is sent.
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The key goes to the form, not to the button: the & before the x in the caption makes Alt+X
    // the button's access key. Alt+Y below belongs to no control, so the count must stay at 1.
    QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(spy.count(), 1);
    QTest::keyClick(&form, Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(spy.count(), 1);
}

TEST(Buttons, DisabledLabelIsGrayed) {
    // Gives the smallest sum of red, green and blue over all pixels, from 0 for black to 765 for
    // white. On a light background that is the darkest part of the text.
    auto darkest = [](Label& label) {
        const QImage shot = label.grab().toImage();
        int least = 255 * 3;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y);
                least = std::min(least, qRed(p) + qGreen(p) + qBlue(p));
            }
        return least;
    };
    Label label;
    label.setCaption("Year Built:");
    label.resize(80, 17);
    const int enabled = darkest(label);
    label.setEnabled(false);
    const int disabled = darkest(label);
    // Grayed text must be clearly lighter: its darkest pixel has to exceed the enabled one by more
    // than 60 of the 765 steps, so a slight rounding difference does not pass.
    EXPECT_LT(enabled, disabled - 60);
}

} // namespace
