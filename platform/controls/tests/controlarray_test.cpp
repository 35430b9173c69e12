/*
 * Checks how an array of controls loads, unloads and reports its elements, and how a host places a
 * component's window. Element zero is created by the test and handed to the array; further
 * elements are loaded as copies of it and become children of the same frame. Event handlers are
 * given once to the array and reach every element with its index. The hosting test uses a
 * stand-alone control whose reference count and widget can be read from outside.
 */
#include "platform/com/controlhosting.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/controlarray.h"
#include "platform/controls/controlhost.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/tests/subscriptcase.h"
#include "platform/runtime/errorreport.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"
#include "platform/runtime/tests/qtprinters.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::controls;

namespace {

// A windowed component control as a host sees it: a widget and a reference count.
class TestWindowControl final : public platform::com::IControlWindow {
public:
    TestWindowControl()
        : mWidget(new QWidget) {}
    // mWidget is a QPointer, so if something else has destroyed the widget by now this deletes
    // null, which does nothing.
    ~TestWindowControl() { delete mWidget; }

    platform::com::HResult queryInterface(const platform::com::Guid&, void**) override {
        return platform::com::HResult::NoInterface;
    }
    std::uint32_t addRef() override { return ++refs; }
    // Reaching zero does not delete the object: it lives on the test's stack, and the test reads
    // the count afterwards.
    std::uint32_t release() override { return --refs; }
    QWidget* window() override { return mWidget; }

    // Starts at the one reference held by the test itself.
    std::uint32_t refs = 1;

private:
    QPointer<QWidget> mWidget;
};

// The new element takes over caption, font weight, alignment and extent, but not visibility: a
// loaded element starts hidden. Loading 4 straight after 0 leaves a gap, and upperBound then gives
// the highest index, 4, rather than the number of elements.
TEST(ControlArray, LoadCopiesElementZero) {
    Frame frame;
    frame.setScaleMode(ScaleMode::Twips);
    auto* zero = new Label(&frame);
    zero->setCaption("Style:");
    zero->setBold(true);
    zero->setAlignment(Label::Alignment::Right);
    zero->setExtent(1800, 360, 495, 255);
    ControlArray<Label> heads("lblDetailsHead", zero);
    Label& four = heads.load(4);
    EXPECT_EQ(four.parentWidget(), &frame);
    EXPECT_EQ(four.caption(), QString("Style:"));
    EXPECT_TRUE(four.isBold());
    EXPECT_EQ(four.alignment(), Label::Alignment::Right);
    EXPECT_EQ(four.extent(), QRectF(1800, 360, 495, 255));
    EXPECT_EQ(four.geometry(), zero->geometry());
    EXPECT_TRUE(four.isHidden());
    EXPECT_EQ(&heads(4), &four);
    EXPECT_EQ(heads.upperBound(), 4);
    // Loaded in front of its siblings.
    EXPECT_EQ(frame.children().back(), &four);
}

using ControlArraySubscript = testing::TestWithParam<SubscriptCase>;

TEST_P(ControlArraySubscript, ErrorNamesArrayAndIndex) {
    const SubscriptCase& c = GetParam();
    Frame frame;
    ControlArray<CheckBox> boxes("chkSize", new CheckBox(&frame));
    boxes.load(1);
    boxes.load(2);
    // Leaves 0 and 1 loaded, and 2 as an index that was once valid. The cases can so tell an
    // unloaded element from one that was never loaded, such as 3, or one far past the end, such as
    // 10.
    boxes.unload(2);
    expectSubscriptError(boxes, c);
}

// The error kind depends on the action as well as the index: unloading element 0 or loading 1 a
// second time is kInvalid, while naming an element that is not there, or loading -1, is
// kSubscript. The text must name the array and the index in each case.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlArraySubscript,
    testing::Values(SubscriptCase{"ReadNotLoaded", Action::Read, 3, kSubscript, "chkSize(3)"},
                    SubscriptCase{"ReadPastTheEnd", Action::Read, 10, kSubscript, "chkSize(10)"},
                    SubscriptCase{"ReadUnloaded", Action::Read, 2, kSubscript, "chkSize(2)"},
                    SubscriptCase{"UnloadElement0", Action::Unload, 0, kInvalid, "chkSize(0)"},
                    SubscriptCase{"UnloadNotLoaded", Action::Unload, 3, kSubscript, "chkSize(3)"},
                    SubscriptCase{"LoadTwice", Action::Load, 1, kInvalid, "chkSize(1)"},
                    SubscriptCase{"LoadNegative", Action::Load, -1, kSubscript, "chkSize(-1)"}),
    platform::testing::caseName);

TEST(ControlArray, EventsPassTheIndexFirst) {
    Frame frame;
    frame.setScaleMode(ScaleMode::Pixels);
    auto* zero = new CheckBox(&frame);
    zero->setExtent(0, 0, 17, 17);
    ControlArray<CheckBox> boxes("chkSize", zero);
    boxes.load(1);
    std::vector<std::int16_t> raised;
    // Element 1 is already loaded here and element 4 is not, so the test covers both orders of
    // connecting and loading.
    boxes.onEvent(&CheckBox::clickEvent, [&raised](std::int16_t index) { raised.push_back(index); });
    boxes.load(4); // connected too, though loaded later
    boxes(4).setValue(1);
    boxes(0).setValue(1);
    // A loaded element starts hidden; it is shown before the mouse click is sent to it.
    boxes(1).show();
    QTest::mouseClick(&boxes(1), Qt::LeftButton, {}, QPoint(6, 8));
    // Writes from code raise the event just as a click does, so the order is that of the
    // statements above: 4, 0, then the clicked 1.
    EXPECT_EQ(raised, (std::vector<std::int16_t>{4, 0, 1}));
}

// An exception must not travel out of the handler into setValue's caller. Each error goes to the
// sink as text instead, and the second write shows that the handler still works after the first
// error.
TEST(ControlArray, AnErrorInAHandlerIsReportedNotThrown) {
    Frame frame;
    auto* zero = new CheckBox(&frame);
    ControlArray<CheckBox> boxes("chkStyle", zero);
    boxes.onEvent(&CheckBox::clickEvent, [](std::int16_t index) {
        throw platform::RuntimeError(platform::ErrorKind::Overflow, "element " + std::to_string(index));
    });
    boxes.load(2);
    std::vector<std::string> reported;
    platform::setUnhandledErrorSink([&reported](const std::string& text) { reported.push_back(text); });
    boxes(2).setValue(1);
    boxes(0).setValue(1);
    // The sink refers to the local vector, so it is taken away before the assertions, one of which
    // can leave the test early.
    platform::setUnhandledErrorSink(nullptr);
    ASSERT_EQ(reported.size(), std::size_t(2));
    EXPECT_NE(reported[0].find("Overflow"), std::string::npos) << reported[0];
    EXPECT_NE(reported[0].find("element 2"), std::string::npos) << reported[0];
    EXPECT_NE(reported[1].find("element 0"), std::string::npos) << reported[1];
}

// The expected pixels follow from 15 twips to a pixel: 2040 / 15 = 136, 360 / 15 = 24, 2415 / 15 =
// 161 and 375 / 15 = 25. The window fills its host from (0, 0), and follows when the host's width
// becomes 2310 / 15 = 154.
TEST(ControlArray, HostPlacesComponentWindow) {
    Frame frame;
    frame.setScaleMode(ScaleMode::Twips);
    frame.resize(300, 100);
    TestWindowControl control;
    // A QPointer turns null when its widget is destroyed, which shows below whether the host
    // deleted a window that is not its own.
    QPointer<QWidget> window = control.window();
    {
        ControlHost host(&frame, &control, QRectF(2040, 360, 2415, 375));
        EXPECT_EQ(host.geometry(), QRect(136, 24, 161, 25));
        EXPECT_EQ(window->parentWidget(), &host);
        EXPECT_EQ(window->geometry(), QRect(0, 0, 161, 25));
        // The test's own reference and one taken by the host, which must give it back when it
        // ends.
        EXPECT_EQ(control.refs, 2u);
        host.setExtentWidth(2310);
        EXPECT_EQ(window->width(), 154);
    }
    // The window goes back to the control, which ends it itself.
    ASSERT_TRUE(window);
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(control.refs, 1u);
}

} // namespace
