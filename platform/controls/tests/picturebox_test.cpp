/*
 * Checks picture boxes by the pixels they paint, by where they place their children and by the
 * pointer moves they report, and then the errors of loadPicture. The painting tests grab or render
 * a box that was never shown and compare single pixels or the whole image. The pointer tests need
 * a real window: makeScene shows one and records the map's mouseMove signals in Scene::moves, and
 * send turns map pixels into window pixels. Since a press can itself bring a move, those tests
 * clear the record after pressing and before the moves they count.
 */
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/picture.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/tests/testglyph.h"
#include "platform/controls/windowlesssite.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"
#include "platform/runtime/tests/qtprinters.h"

#include <QBuffer>
#include <QPainter>
#include <QRegion>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace platform::controls;

namespace {

// Every pixel different, so that an offset or a scale by one pixel shows.
QImage gradientPicture(int width, int height) {
    // qRgb keeps the low eight bits of each part, so larger pictures wrap: red is 250 at x = 23
    // and 4 at x = 24. Steps of 10 come back to the same value after 128 pixels, so the colours
    // stay distinct up to 128 x 128.
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(20 + 10 * x, 30 + 10 * y, 200));
    return picture;
}

// One mouseMove signal as a test records it: the mask of held buttons and the position in the
// receiver's own scale units. The signal's second argument is dropped.
struct Move {
    int button;
    float x;
    float y;
};

using PictureUnscaled = testing::TestWithParam<bool>;

TEST_P(PictureUnscaled, AtClientCorner) {
    const bool border = GetParam();
    PictureBox box;
    box.setBorderStyle(border ? PictureBox::BorderStyle::FixedSingle : PictureBox::BorderStyle::None);
    box.setScaleMode(ScaleMode::Pixels);
    // Larger than the 10 x 8 picture, so that background is left to the right and below; a picture
    // stretched to the box would cover it.
    box.resize(40, 30);
    const QImage picture = gradientPicture(10, 8);
    box.setPicture(picture);
    // The picture starts inside the border, so each position below is shifted by the border's
    // width.
    const int m = border ? PictureBox::kBorderWidth : 0;
    const QImage shot = box.grab().toImage();
    // The four corners and one point within: a shift or a change of scale moves at least one of
    // them.
    for (QPoint at : {QPoint(0, 0), QPoint(9, 0), QPoint(0, 7), QPoint(9, 7), QPoint(4, 3)})
        EXPECT_EQ(shot.pixel(at + QPoint(m, m)), picture.pixel(at)) << at.x() << ", " << at.y();
    // The first pixel to the right of the picture, then the first one below it, then the last one
    // of the client area: all must be background.
    EXPECT_EQ(shot.pixel(m + 10, m), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(m, m + 8), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(39 - m, 29 - m), qRgb(255, 255, 255));
    if (border) {
        EXPECT_NE(shot.pixel(0, 0), qRgb(255, 255, 255));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PictureUnscaled, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Border" : "NoBorder";
                         });

struct EdgeSize : platform::testing::NamedCase {
    int width;
    int height;
};

using SunkenEdge = testing::TestWithParam<EdgeSize>;

// The border is filled as runs of pixels; it must match Qt's one-pixel lines of the classic edge,
// small boxes whose inner ring folds over included.
TEST_P(SunkenEdge, MatchesTheStrokedLines) {
    const EdgeSize& size = GetParam();
    PictureBox box;
    box.setBorderStyle(PictureBox::BorderStyle::FixedSingle);
    box.resize(size.width, size.height);
    // Magenta is not a colour of the box, so a pixel that it fails to paint stands out.
    QImage shot(box.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::magenta);
    box.render(&shot);

    // The rings cleared, so that a pixel filled past the lines' ends shows as well as one missed.
    QImage lines = shot.copy();
    {
        // The painter must end before the images are compared, hence the block.
        QPainter painter(&lines);
        // The two outermost pixels on every side. In a box with a side under 5 pixels the inset
        // rectangle is empty, nothing is subtracted, and the whole box is cleared.
        const QRegion rings = QRegion(box.rect()) - QRegion(box.rect().adjusted(2, 2, -2, -2));
        for (const QRect& part : rings)
            painter.fillRect(part, Qt::magenta);
        // The second pair of lines starts one pixel further on, so the top right and bottom left
        // corners keep the first colour and the bottom right corner gets the second. In the 20 x 1
        // box the pairs fall on the same row: the outer ring leaves gray at x = 0 and white from 1
        // to 19.
        auto edge = [&painter](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
            painter.setPen(topLeft);
            painter.drawLine(r.bottomLeft(), r.topLeft());
            painter.drawLine(r.topLeft(), r.topRight());
            painter.setPen(bottomRight);
            painter.drawLine(r.topRight() + QPoint(0, 1), r.bottomRight());
            painter.drawLine(r.bottomRight(), r.bottomLeft() + QPoint(1, 0));
        };
        edge(box.rect(), QColor(128, 128, 128), Qt::white);
        // Drawn after the outer ring, because in small boxes it paints over it. In the 3 x 3 box
        // this ring is the single pixel (1, 1), and its second pair of lines runs backwards to (1,
        // 2) and (2, 1), which belong to the outer ring.
        edge(box.rect().adjusted(1, 1, -1, -1), Qt::black, QColor(212, 208, 200));
    }
    EXPECT_EQ(shot, lines);
}

INSTANTIATE_TEST_SUITE_P(Table, SunkenEdge,
                         testing::Values(EdgeSize{{"Map"}, 603, 605}, EdgeSize{{"Small"}, 40, 30},
                                         EdgeSize{{"InnerRingOnePixel"}, 3, 3},
                                         EdgeSize{{"InnerRingEmpty"}, 2, 2}, EdgeSize{{"OneRow"}, 20, 1}),
                         platform::testing::caseName);

TEST(PictureBox, ChildrenClippedToClientArea) {
    PictureBox map;
    map.setScaleMode(ScaleMode::Pixels);
    map.resize(40, 30);
    auto* inside = new PictureBox(&map);
    inside->setBorderStyle(PictureBox::BorderStyle::None);
    inside->setBackColor(Qt::red);
    // Starts left of and above the client area, so that an unclipped child would cover the map's
    // border.
    inside->setExtent(-5, -5, 20, 20);
    auto* past = new PictureBox(&map);
    past->setBorderStyle(PictureBox::BorderStyle::None);
    past->setBackColor(Qt::blue);
    // Reaches past the right and bottom edges: 30 + 50 is well beyond the client width of 36.
    past->setExtent(30, 20, 50, 50);
    const QImage shot = map.grab().toImage();
    // A childless box with the default border supplies the expected colours, so the test does not
    // depend on what they are.
    PictureBox empty;
    empty.resize(10, 10);
    const QRgb border = empty.grab().toImage().pixel(0, 0);
    EXPECT_EQ(shot.pixel(0, 0), border);            // the child does not paint over the border
    EXPECT_EQ(shot.pixel(2, 2), qRgb(255, 0, 0));   // client origin: the child's pixel (7, 7)
    EXPECT_EQ(shot.pixel(14, 14), qRgb(255, 0, 0)); // child's right edge at -5 + 20 = 15 past the margin 2
    // With the margin of 2 the child ends at pixel 16, so this is the first one beyond it on both
    // axes.
    EXPECT_EQ(shot.pixel(17, 17), qRgb(255, 255, 255));
    // The last pixel of the client area, 40 - 2 - 1 = 37 and 30 - 2 - 1 = 27, still belongs to the
    // child; the border begins after it.
    EXPECT_EQ(shot.pixel(37, 27), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(39, 29), empty.grab().toImage().pixel(9, 9));
    EXPECT_FLOAT_EQ(inside->left(), -5.0f); // the mask does not touch the extent
}

// The extent is in units of the map's mode; the geometry is the whole-pixel rectangle that must
// come of it, counted from the map's outer corner.
struct PlacementCase : platform::testing::NamedCase {
    ScaleMode mode;
    QRectF extent;
    QRect geometry;
};

using ChildrenPlaced = testing::TestWithParam<PlacementCase>;

TEST_P(ChildrenPlaced, InScaleUnits) {
    const PlacementCase& c = GetParam();
    PictureBox map;
    map.setScaleMode(c.mode);
    map.resize(100, 100);
    auto* child = new PictureBox(&map);
    child->setExtent(c.extent);
    EXPECT_EQ(child->geometry(), c.geometry);
    // The extent reads back as it was set, fractions included: 157.5 twips must not turn into the
    // 165 that the rounded pixel position would give.
    EXPECT_EQ(child->extent(), c.extent);
    // Switching the unit re-expresses the position without moving the child.
    map.setScaleMode(c.mode == ScaleMode::Pixels ? ScaleMode::Twips : ScaleMode::Pixels);
    EXPECT_EQ(child->geometry(), c.geometry);
    map.setScaleMode(c.mode);
    // Going to the other unit and back must not add a rounding error.
    EXPECT_EQ(child->extent(), c.extent);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChildrenPlaced,
    testing::Values(
        PlacementCase{"Pixels", ScaleMode::Pixels, QRectF(10, 4, 20, 6), QRect(12, 6, 20, 6)},
        PlacementCase{"Twips", ScaleMode::Twips, QRectF(150, 60, 300, 90), QRect(12, 6, 20, 6)},
        PlacementCase{"TwipsRounded", ScaleMode::Twips, QRectF(157.5, 52, 292, 98), QRect(13, 5, 19, 7)},
        PlacementCase{"Negative", ScaleMode::Pixels, QRectF(-3.5, -0.25, 8, 8), QRect(-1, 2, 8, 8)}),
    platform::testing::caseName);

// The window for the pointer tests: picMap at (10, 10) with a child picture box and one site.
struct Scene {
    // The form holds the map, and the map the child, through Qt's parent links; the pointers below
    // are for access and must not be deleted.
    Form form;
    PictureBox* map = nullptr;
    PictureBox* child = nullptr;
    TestGlyph* glyph = nullptr;
    std::vector<Move> moves;
};

std::unique_ptr<Scene> makeScene() {
    auto scene = std::make_unique<Scene>();
    scene->form.setScaleMode(ScaleMode::Pixels);
    scene->form.setClientSize({300, 200});
    scene->map = new PictureBox(&scene->form);
    scene->map->setScaleMode(ScaleMode::Pixels);
    // Without a border the map's client origin is its outer corner, so the positions passed to
    // send are also the coordinates that the map reports.
    scene->map->setBorderStyle(PictureBox::BorderStyle::None);
    scene->map->setExtent(10, 10, 200, 150);
    scene->child = new PictureBox(scene->map);
    scene->child->setScaleMode(ScaleMode::Pixels);
    scene->child->setExtent(100, 100, 50, 40);
    auto* label = new Label(scene->map);
    label->setCaption("Label");
    label->setExtent(150, 20, 40, 20);
    scene->glyph = new TestGlyph(Qt::green);
    scene->map->addSite(scene->glyph, scene->glyph, QRectF(20, 20, 10, 10));
    // The scene gives up its own reference but goes on reading the glyph's counters, so it relies
    // on the map's site to keep the glyph alive.
    scene->glyph->release();
    // The handler keeps a plain pointer to the Scene. That holds after the return because the
    // Scene lives on the heap and just the unique_ptr moves.
    QObject::connect(scene->map, &Container::mouseMove, scene->map,
                     [s = scene.get()](int button, int, float x, float y) {
                         s->moves.push_back({button, x, y});
                     });
    scene->form.show();
    // Pointer events need a window that is on screen. Without one the result is null, which
    // callers must check before using the scene.
    if (!QTest::qWaitForWindowExposed(&scene->form))
        return nullptr;
    return scene;
}

// Through the window, as the platform delivers it, so that the toolkit's pointer grab takes part.
void send(Scene& scene, QEvent::Type type, Qt::MouseButton button, QPoint mapPixel) {
    QWindow* window = scene.form.windowHandle();
    // The map lies at (10, 10) in the form, so map pixel (50, 50) is window pixel (60, 60).
    const QPoint at = mapPixel + QPoint(10, 10);
    if (type == QEvent::MouseButtonPress)
        QTest::mousePress(window, button, {}, at);
    else if (type == QEvent::MouseButtonRelease)
        QTest::mouseRelease(window, button, {}, at);
    else
        QTest::mouseMove(window, at);
}

struct HeldCase : platform::testing::NamedCase {
    std::vector<Qt::MouseButton> buttons;
    int expected;
};

using MoveReports = testing::TestWithParam<HeldCase>;

TEST_P(MoveReports, HeldButtons) {
    const HeldCase& c = GetParam();
    auto scene = makeScene();
    ASSERT_TRUE(scene);
    // (50, 50) is bare map: the site ends at 30, the label lies further right and the child begins
    // at 100.
    for (Qt::MouseButton button : c.buttons)
        send(*scene, QEvent::MouseButtonPress, button, {50, 50});
    scene->moves.clear();
    send(*scene, QEvent::MouseMove, Qt::NoButton, {60, 70});
    // Released before the checks, since a failing ASSERT_EQ leaves the test and a button still
    // held could carry over into the next one.
    for (Qt::MouseButton button : c.buttons)
        send(*scene, QEvent::MouseButtonRelease, button, {60, 70});
    ASSERT_EQ(scene->moves.size(), std::size_t(1));
    EXPECT_EQ(scene->moves[0].button, c.expected);
    EXPECT_FLOAT_EQ(scene->moves[0].x, 60.0f);
    EXPECT_FLOAT_EQ(scene->moves[0].y, 70.0f);
}

// The expected value is a sum of bits, 1 for left, 2 for right and 4 for middle, so left and right
// together give 3.
INSTANTIATE_TEST_SUITE_P(Table, MoveReports,
                         testing::Values(HeldCase{"None", {}, 0}, HeldCase{"Left", {Qt::LeftButton}, 1},
                                         HeldCase{"Right", {Qt::RightButton}, 2},
                                         HeldCase{"Middle", {Qt::MiddleButton}, 4},
                                         HeldCase{"LeftAndRight", {Qt::LeftButton, Qt::RightButton}, 3}),
                         platform::testing::caseName);

TEST(PictureBox, PressOnBackgroundCapturesPointer) {
    auto scene = makeScene();
    ASSERT_TRUE(scene);
    send(*scene, QEvent::MouseButtonPress, Qt::LeftButton, {50, 50});
    scene->moves.clear(); // the platform moves the pointer to the press first
    send(*scene, QEvent::MouseMove, Qt::NoButton, {120, 110}); // over the child picture box
    send(*scene, QEvent::MouseMove, Qt::NoButton, {25, 25});   // over the site
    send(*scene, QEvent::MouseMove, Qt::NoButton, {250, 170}); // outside the map, inside the window
    send(*scene, QEvent::MouseMove, Qt::NoButton, {-5, -8});   // outside the map, left and above
    send(*scene, QEvent::MouseButtonRelease, Qt::LeftButton, {-5, -8});
    ASSERT_EQ(scene->moves.size(), std::size_t(4));
    // The coordinates stay relative to the map and are not cut off at its edges: beyond 200 x 150
    // they go on growing, and left of and above it they are negative.
    const Move expected[] = {{1, 120, 110}, {1, 25, 25}, {1, 250, 170}, {1, -5, -8}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(scene->moves[i].button, expected[i].button) << "move " << i;
        EXPECT_FLOAT_EQ(scene->moves[i].x, expected[i].x) << "move " << i;
        EXPECT_FLOAT_EQ(scene->moves[i].y, expected[i].y) << "move " << i;
    }
    // Passing over the site with a button held does not count as a press on it.
    EXPECT_EQ(scene->glyph->presses, 0);
}

// What a press at pressAt must lead to: the presses that the site receives, and the moves that the
// child hears out of the two sent while the button is down.
struct PressCase : platform::testing::NamedCase {
    QPoint pressAt;
    int sitePresses;
    int childMoves;
};

using PressOn = testing::TestWithParam<PressCase>;

TEST_P(PressOn, ChildOrSiteGivesNoMoves) {
    const PressCase& c = GetParam();
    auto scene = makeScene();
    ASSERT_TRUE(scene);
    QList<Move> seenByChild;
    QObject::connect(scene->child, &Container::mouseMove, scene->child,
                     [&seenByChild](int button, int, float x, float y) {
                         seenByChild.push_back({button, x, y});
                     });
    send(*scene, QEvent::MouseButtonPress, Qt::LeftButton, c.pressAt);
    scene->moves.clear();
    seenByChild.clear();
    send(*scene, QEvent::MouseMove, Qt::NoButton, {60, 60});
    send(*scene, QEvent::MouseMove, Qt::NoButton, {70, 65});
    send(*scene, QEvent::MouseButtonRelease, Qt::LeftButton, {70, 65});
    // Holds for the label too: it ignores the press, and still the map does not take the moves for
    // its own.
    EXPECT_EQ(scene->moves.size(), std::size_t(0));
    EXPECT_EQ(scene->glyph->presses, c.sitePresses);
    if (c.sitePresses) {
        EXPECT_EQ(scene->glyph->lastButton, 1);
        // The press at (25, 25) reaches the site relative to its corner at (20, 20).
        EXPECT_EQ(scene->glyph->lastPoint, QPointF(5, 5));
    }
    ASSERT_EQ(seenByChild.size(), c.childMoves);
    if (c.childMoves) {
        EXPECT_EQ(seenByChild[0].button, 1);
        EXPECT_FLOAT_EQ(seenByChild[0].x, -42.0f); // 60 less the child's client origin, 100 and its border 2
    }
    // After the release the map hears plain moves again.
    send(*scene, QEvent::MouseMove, Qt::NoButton, {80, 70});
    ASSERT_EQ(scene->moves.size(), std::size_t(1));
    EXPECT_EQ(scene->moves[0].button, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, PressOn,
                         testing::Values(PressCase{"ChildPictureBox", QPoint(120, 110), 0, 2},
                                         PressCase{"LabelWhichIgnoresThePress", QPoint(160, 25), 0, 0},
                                         PressCase{"WindowlessSite", QPoint(25, 25), 1, 0}),
                         platform::testing::caseName);

// Only the size is compared, since JPEG does not keep the pixels exactly.
TEST(PictureBox, LoadPictureReadsJpeg) {
    QTemporaryDir dir;
    const QString path = dir.filePath("map.jpg");
    ASSERT_TRUE(gradientPicture(12, 9).save(path, "JPEG", 95));
    const QImage picture = loadPicture(path.toStdString());
    EXPECT_EQ(picture.size(), QSize(12, 9));
}

struct BadPictureCase : platform::testing::NamedCase {
    // A function rather than the bytes, so that the JPEG is encoded when the test runs and not
    // while the table is being built. An empty result means that no file is written.
    std::function<QByteArray()> content;
    platform::ErrorKind kind;
};

using LoadPicture = testing::TestWithParam<BadPictureCase>;

TEST_P(LoadPicture, ErrorNamesTheFile) {
    const BadPictureCase& c = GetParam();
    const QByteArray content = c.content();
    QTemporaryDir dir;
    const QString path = dir.filePath("zudurezmap640.jpg");
    if (!content.isEmpty()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    try {
        loadPicture(path.toStdString());
        FAIL() << "no error";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(platform::errorNumber(error.kind()), platform::errorNumber(c.kind));
        // The path must appear in the message whatever the reason, so that a user can tell which
        // picture failed.
        EXPECT_NE(std::string(error.what()).find(path.toStdString()), std::string::npos) << error.what();
    }
}

// The decoder would fill the missing half with gray and only warn.
QByteArray halfAJpeg() {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    gradientPicture(64, 48).save(&buffer, "JPEG", 95);
    return jpeg.left(jpeg.size() / 2);
}

// The Damaged row opens with the three bytes that begin a JPEG, followed by 13 characters of text:
// 16 bytes, with no picture behind them.
INSTANTIATE_TEST_SUITE_P(
    Table, LoadPicture,
    testing::Values(BadPictureCase{"Missing", [] { return QByteArray(); }, platform::ErrorKind::FileNotFound},
                    BadPictureCase{"Damaged", [] { return QByteArray("\xFF\xD8\xFFnot a picture", 16); },
                                   platform::ErrorKind::BadFileFormat},
                    BadPictureCase{"CutInHalf", halfAJpeg, platform::ErrorKind::BadFileFormat}),
    platform::testing::caseName);

} // namespace
