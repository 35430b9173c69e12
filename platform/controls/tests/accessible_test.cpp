// What a screen reader is told of the controls Qt does not know: frames by their captions, and
// nothing of what is hidden.
#include "platform/controls/form.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/trackbar.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <ostream>

using namespace platform::controls;

namespace {

// Qt owns and caches the interface returned, so the tests never delete it.
QAccessibleInterface* of(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

struct FrameCase {
    const char* name;
    const char* caption;
    const char* accessibleName;
    QAccessible::Role role;
    // The name the frame must report, which comes from accessibleName, from caption or from
    // neither.
    const char* told;
};

void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.name;
}

class FrameNames : public ::testing::TestWithParam<FrameCase> {};

// Orca says "<name> panel" for a group and nothing for a filler.
TEST_P(FrameNames, AFrameIsAGroupCalledAsItsCaptionOrASilentFiller) {
    const FrameCase& c = GetParam();
    Form form;
    auto* frame = new Frame(&form);
    // Both setters run in every case, with an empty string for the one not under test, so a frame
    // with an empty name must still fall back to its caption.
    frame->setCaption(QString::fromUtf8(c.caption));
    frame->setAccessibleName(QString::fromUtf8(c.accessibleName));
    EXPECT_EQ(of(frame)->role(), c.role);
    EXPECT_EQ(of(frame)->text(QAccessible::Name).toStdString(), c.told);
}

// NameBeforeCaption settles the order when both are given: caption "Size" with accessible name
// "Sizes" must be told as "Sizes". Untitled has neither, and must then change its role to Client
// as well as report an empty name.
INSTANTIATE_TEST_SUITE_P(
    Controls, FrameNames,
    ::testing::Values(FrameCase{"Captioned", "Details", "", QAccessible::Grouping, "Details"},
                      FrameCase{"NamedBorderless", "", "Garage", QAccessible::Grouping, "Garage"},
                      FrameCase{"NameBeforeCaption", "Size", "Sizes", QAccessible::Grouping, "Sizes"},
                      FrameCase{"Untitled", "", "", QAccessible::Client, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContainerAccessibility, AHiddenChildIsNotToldUntilItIsShown) {
    Form form;
    auto* frame = new Frame(&form);
    auto* shown = new TrackBar(frame);
    auto* hidden = new Label(frame);
    // The form is never shown, so the track bar is not on screen either. It still has to count as
    // a child: an explicit hide takes a control out, not the mere lack of a shown window.
    hidden->hide();
    QAccessibleInterface* group = of(frame);
    ASSERT_EQ(group->childCount(), 1);
    EXPECT_EQ(group->child(0)->object(), shown);
    // With one child told, index 1 is past the end and must give null rather than the hidden
    // label.
    EXPECT_EQ(group->child(1), nullptr);
    EXPECT_EQ(group->indexOfChild(of(hidden)), -1);
    EXPECT_EQ(group->indexOfChild(of(shown)), 0);
    EXPECT_EQ(of(&form)->childCount(), 1) << "the frame";

    hidden->show();
    EXPECT_EQ(group->childCount(), 2);
    // The label's position among the children is left open; it only has to be found now, where it
    // gave -1 before.
    EXPECT_GE(group->indexOfChild(of(hidden)), 0);
}

} // namespace
