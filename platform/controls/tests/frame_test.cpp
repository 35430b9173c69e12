/*
 * Paints a Frame into an image before and after a change, and compares the result with a second
 * Frame that had the same state from its first paint, or with the frame's own earlier picture. A
 * table of named changes drives one parameterised test; two single tests cover a child that hides
 * part of the face and a window that loses activation. Only the activation test shows windows and
 * waits for the window system; the others render frames that are never shown.
 */
#include "platform/controls/frame.h"
#include "platform/runtime/tests/namedcase.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::controls;

namespace {

QImage rendered(Frame& frame) {
    QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
    // Image memory starts uninitialised. The fill gives any pixel the frame leaves out one known
    // value, so that two renderings can be compared.
    image.fill(Qt::magenta);
    frame.render(&image);
    return image;
}

void setUp(Frame& frame) {
    frame.resize(160, 80);
    frame.setCaption("Garage");
}

// A frame keeps its face between paints: every change to what the face shows must reach the next
// paint, exactly as a frame that had it from the start paints it.
struct FaceChange : platform::testing::NamedCase {
    void (*change)(Frame&);
};

using FrameFace = testing::TestWithParam<FaceChange>;

TEST_P(FrameFace, ChangeAfterAPaintShowsAsInANewFrame) {
    Frame kept;
    setUp(kept);
    const QImage before = rendered(kept);
    // Two paints of an unchanged frame have to agree first, otherwise a later difference could not
    // be put down to the change.
    ASSERT_EQ(rendered(kept), before);
    GetParam().change(kept);
    const QImage after = rendered(kept);

    Frame fresh;
    setUp(fresh);
    GetParam().change(fresh);
    EXPECT_EQ(after, rendered(fresh));
    // The Resized case ends at 200 x 90 instead of 160 x 80, where unequal images prove nothing.
    // Every other case must alter pixels, or the comparison with the fresh frame would pass for a
    // change that shows nowhere.
    if (after.size() == before.size()) {
        EXPECT_NE(after, before);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FrameFace,
                         testing::Values(FaceChange{{"Caption"}, [](Frame& f) { f.setCaption("View"); }},
                                         FaceChange{{"CaptionBold"},
                                                    [](Frame& f) { f.setCaptionBold(true); }},
                                         FaceChange{{"NoBorder"}, [](Frame& f) { f.setBorder(false); }},
                                         FaceChange{{"Disabled"}, [](Frame& f) { f.setEnabled(false); }},
                                         FaceChange{{"Resized"}, [](Frame& f) { f.resize(200, 90); }},
                                         FaceChange{{"Palette"},
                                                    [](Frame& f) {
                                                        QPalette palette = f.palette();
                                                        palette.setColor(QPalette::Window,
                                                                         QColor(250, 240, 200));
                                                        palette.setColor(QPalette::Dark, QColor(90, 20, 20));
                                                        f.setPalette(palette);
                                                    }},
                                         FaceChange{{"Font"},
                                                    [](Frame& f) {
                                                        QFont font = f.font();
                                                        font.setPointSize(font.pointSize() + 5);
                                                        f.setFont(font);
                                                    }}),
                         platform::testing::caseName);

// Children that paint every pixel of their own are left out of the copy; the face shows again
// where one was hidden.
TEST(FrameFace, HiddenOpaqueChildUncoversTheFace) {
    Frame frame;
    setUp(frame);
    const QImage bare = rendered(frame);
    auto* child = new Frame(&frame);
    child->setGeometry(20, 30, 60, 30);
    child->setCaption("Inner");
    EXPECT_NE(rendered(frame), bare);
    // The child was never shown explicitly, yet render() paints it with its parent. An explicit
    // hide() takes it out.
    child->hide();
    EXPECT_EQ(rendered(frame), bare);
}

// A window that is not the active one paints with the palette's inactive colours.
TEST(FrameFace, InactiveWindowShowsItsColours) {
    // Only Dark differs between the two groups, so a difference between the pictures comes from
    // that role.
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Dark, QColor(140, 20, 20));
    palette.setColor(QPalette::Inactive, QPalette::Dark, QColor(20, 20, 140));
    Frame kept;
    setUp(kept);
    kept.setPalette(palette);
    kept.show();
    QApplication::setActiveWindow(&kept);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&kept));
    const QImage active = rendered(kept);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const QImage inactive = rendered(kept);
    EXPECT_NE(inactive, active);
    Frame fresh;
    setUp(fresh);
    fresh.setPalette(palette);
    fresh.show();
    // The fresh frame must not have taken the activation from other, or it would paint the active
    // colours.
    ASSERT_FALSE(fresh.isActiveWindow());
    EXPECT_EQ(inactive, rendered(fresh));
}

} // namespace
