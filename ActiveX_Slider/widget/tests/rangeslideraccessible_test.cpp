// What a screen reader is told of RangeSlider: a group of two sliders named after the widget's
// accessible name or its label, with the widget's own values.
#include "ActiveX_Slider/widget/tests/sliderfixture.h"

#include <pennatrix/labelledrangeslider.h>

#include "platform/controls/tests/accessibilityrecorder.h"
#include "platform/runtime/tests/namedcase.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace pennatrix_tests {
namespace {

// One way of naming a slider. The function must put the slider it returns under the window, which
// owns it and deletes it at the end of the test; from and to are the full names expected of the
// lower and the upper thumb.
struct NameCase : platform::testing::NamedCase {
    std::function<RangeSlider*(QWidget* window)> build;
    const char* from;
    const char* to;
};

class RangeSliderThumbNames : public testing::TestWithParam<NameCase> {};

TEST_P(RangeSliderThumbNames, ComeFromTheNameOrTheLabel) {
    QWidget window;
    RangeSlider* slider = GetParam().build(&window);
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(slider);
    // The checks below go through this pointer, so the test stops here if there is no interface.
    ASSERT_TRUE(group);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    ASSERT_EQ(group->childCount(), 2);
    EXPECT_EQ(group->child(0)->role(), QAccessible::Slider);
    EXPECT_EQ(group->child(0)->text(QAccessible::Name), QString::fromUtf8(GetParam().from));
    EXPECT_EQ(group->child(1)->text(QAccessible::Name), QString::fromUtf8(GetParam().to));
    // The way up must match the way down: a screen reader walks from a thumb to its group and
    // back, so parent and indexOfChild have to agree with child.
    EXPECT_EQ(group->child(0)->parent(), group);
    EXPECT_EQ(group->indexOfChild(group->child(1)), 1);
}

// The mnemonic's ampersand and a trailing colon are not part of a name: "&Price:" gives "Price
// from" and "Price to", and "Floor &area" gives "Floor area from". With no name and no label, the
// bare "from" and "to" remain.
INSTANTIATE_TEST_SUITE_P(
    RangeSlider, RangeSliderThumbNames,
    testing::Values(NameCase{{"AccessibleName"},
                             [](QWidget* window) {
                                 auto* slider = new RangeSlider(window);
                                 slider->setAccessibleName(QStringLiteral("Price"));
                                 return slider;
                             },
                             "Price from",
                             "Price to"},
                    NameCase{{"FormRowText"},
                             [](QWidget* window) {
                                 auto* form = new QFormLayout(window);
                                 auto* slider = new RangeSlider;
                                 // Given a text, addRow creates the label itself and makes the
                                 // slider its buddy.
                                 form->addRow(QStringLiteral("&Price:"), slider);
                                 return slider;
                             },
                             "Price from",
                             "Price to"},
                    NameCase{{"FormRowLabelWithoutBuddy"},
                             [](QWidget* window) {
                                 auto* outer = new QVBoxLayout(window);
                                 auto* form = new QFormLayout;
                                 outer->addLayout(form);
                                 auto* slider = new RangeSlider;
                                 // A label passed as a widget gets no buddy from addRow, so only
                                 // its place in the row ties it to the slider. The form is nested
                                 // in another layout, so it is not the one that window->layout()
                                 // returns.
                                 form->addRow(new QLabel(QStringLiteral("Year built")), slider);
                                 return slider;
                             },
                             "Year built from",
                             "Year built to"},
                    NameCase{{"BuddyLabelElsewhere"},
                             [](QWidget* window) {
                                 auto* inner = new QWidget(window);
                                 auto* slider = new RangeSlider(inner);
                                 // Label and slider have different parents and share no layout,
                                 // which leaves the buddy as the only link between them.
                                 auto* label = new QLabel(QStringLiteral("Floor &area"), window);
                                 label->setBuddy(slider);
                                 return slider;
                             },
                             "Floor area from",
                             "Floor area to"},
                    NameCase{{"LabelledSliderInAFormRow"},
                             [](QWidget* window) {
                                 auto* form = new QFormLayout(window);
                                 auto* labelled = new Pennatrix::LabelledRangeSlider;
                                 // The row's label belongs to the labelled widget, not to the
                                 // slider inside it, so the name has to be found through the
                                 // slider's parent.
                                 form->addRow(QStringLiteral("Price"), labelled);
                                 return labelled->slider();
                             },
                             "Price from",
                             "Price to"},
                    NameCase{
                        {"NoName"}, [](QWidget* window) { return new RangeSlider(window); }, "from", "to"}),
    platform::testing::caseName);

TEST(RangeSliderAccessibility, ValuesAreTheWidgetsOwn) {
    RangeSlider slider;
    // The range comes first: on the default scale of 0..99 both values would be clamped to 99.
    slider.setRange(1980, 2005);
    slider.setValues(1990, 2000);
    slider.setSingleStep(5);
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&slider);
    ASSERT_TRUE(group);
    QAccessibleValueInterface* from = group->child(0)->valueInterface();
    QAccessibleValueInterface* to = group->child(1)->valueInterface();
    // valueInterface returns null for an element without a value, so both are checked before they
    // are used.
    ASSERT_TRUE(from && to);
    EXPECT_EQ(from->currentValue().toInt(), 1990);
    EXPECT_EQ(to->currentValue().toInt(), 2000);
    EXPECT_EQ(from->minimumValue().toInt(), 1980);
    EXPECT_EQ(to->maximumValue().toInt(), 2005);
    // The step told to assistive technology is the single step of 5, not the page step.
    EXPECT_EQ(from->minimumStepSize().toInt(), 5);
    EXPECT_EQ(group->child(1)->text(QAccessible::Value), QStringLiteral("2000"));
}

// Every change of a value is announced on its thumb, whatever made it.
TEST(RangeSliderAccessibility, ChangesAreAnnounced) {
    platform::controls::testing::AccessibilityRecorder recorder;
    auto slider = newSlider();
    slider->setValues(10, 20);
    // Drops what the setup announced, so that only the two changes below are counted.
    recorder.clear();
    // Clamps the lower value from 10 to 15 and leaves the upper at 20, so only 15 may be
    // announced; setting the upper value then adds 50.
    slider->setRange(15, 99);
    slider->setUpperValue(50);
    std::vector<int> announced;
    for (const auto& event : recorder.events(QAccessible::ValueChanged))
        announced.push_back(event.value.toInt());
    EXPECT_EQ(announced, (std::vector<int>{15, 50}));
}

// Qt announces the focused widget, the group; the thumb that has the keys is announced after it, so
// that a screen reader ends on the thumb.
TEST(RangeSliderAccessibility, FocusEndsOnTheThumb) {
    platform::controls::testing::AccessibilityRecorder recorder;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit;
    auto* slider = new RangeSlider;
    layout->addWidget(before);
    layout->addWidget(slider);
    window.show();
    window.activateWindow();
    // Focus events come only with an active window, so the test cannot go on without one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    // Forgets the focus events of showing the window and of the line edit.
    recorder.clear();
    QTest::keyClick(before, Qt::Key_Tab);
    // Delivers whatever is still queued before the events are read.
    QCoreApplication::sendPostedEvents();
    const auto focus = recorder.events(QAccessible::Focus);
    // At least two are needed, as the second to last is read by index.
    ASSERT_GE(focus.size(), 2u);
    EXPECT_EQ(focus[focus.size() - 2].object, slider);
    // A thumb is not a QObject, so its event carries no object; a last event with one would be
    // about a widget.
    EXPECT_EQ(focus.back().object, nullptr) << "the last focus event is not a thumb's";
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(slider);
    // Tab enters the slider at its lower handle, which is child 0.
    EXPECT_EQ(group->focusChild(), group->child(0));
    EXPECT_TRUE(group->child(0)->state().focused);
    // Only the thumb may report the focus; if the group did as well, a screen reader would find
    // two focused elements.
    EXPECT_FALSE(group->state().focused);
}

TEST(RangeSliderAccessibility, ThumbsSitOnTheirHandles) {
    QWidget window;
    auto* slider = new RangeSlider(&window);
    slider->setStyle(fusion());
    slider->setGeometry(10, 10, 300, slider->sizeHint().height());
    slider->setValues(20, 80);
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(slider);
    const QRect upper = group->child(1)->rect();
    // An accessible rectangle is in screen coordinates and handleRect in the slider's own, so only
    // their sizes are compared.
    EXPECT_EQ(upper.size(), slider->handleRect(RangeSlider::UpperHandle).size());
    // childAt takes screen coordinates too, so the centre of the thumb's rectangle can be passed
    // on as it is and must lead back to the same thumb.
    EXPECT_EQ(group->childAt(upper.center().x(), upper.center().y()), group->child(1));
}

} // namespace
} // namespace pennatrix_tests
