/*
 * Draws Image, Shape and Line controls into a small PictureBox, grabs the box and checks single
 * pixels. Each table entry holds a function that adds the control, the pixel to look at and its
 * expected colour; one parameterised test builds a new box, runs the function and reads the pixel.
 * Most points lie just inside or just outside an edge, so a shift by one pixel fails. Two further
 * tests cover the size of an unstretched picture and the stacking order.
 */
#include "platform/controls/image.h"
#include "platform/controls/line.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/shape.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform::controls;

namespace {

// Four quadrants of one colour each.
QImage quadrants() {
    QImage picture(4, 2, QImage::Format_RGB32);
    const QRgb colours[2][2] = {{qRgb(255, 0, 0), qRgb(0, 255, 0)}, {qRgb(0, 0, 255), qRgb(255, 255, 0)}};
    // Column x / 2 puts x 0 and 1 in the left colour and x 2 and 3 in the right one, so each
    // quadrant is 2 x 1 pixels: red and green above blue and yellow.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, colours[y][x / 2]);
    return picture;
}

// Without a border and in pixel scale, an extent set on a child control has the same coordinates
// as the pixels of the grabbed image.
std::unique_ptr<PictureBox> plainBox(QSize size) {
    auto box = std::make_unique<PictureBox>();
    box->setBorderStyle(PictureBox::BorderStyle::None);
    box->setScaleMode(ScaleMode::Pixels);
    box->resize(size);
    return box;
}

constexpr QRgb kWhite = 0xFFFFFFFF;

// Draws one graphical control into a 60 x 30 box without a border, in pixels unless it says otherwise.
using Drawing = std::function<void(PictureBox&)>;

Drawing stretchedImage(QRectF extent) {
    // The extent is captured by value because the function runs only when the test does, long
    // after the table entry was built.
    return [extent](PictureBox& box) {
        auto* image = new Image(&box);
        image->setStretch(true);
        image->setPicture(quadrants());
        image->setExtent(extent);
    };
}

// In the box (10, 5) 40 x 20.
Drawing filledShape(Shape::Kind kind, bool border) {
    // The extent covers x 10 to 49 and y 5 to 24, so (49, 24) is the last border pixel and x 50 is
    // already outside.
    return [kind, border](PictureBox& box) {
        auto* shape = new Shape(&box);
        shape->setKind(kind);
        shape->setFilled(true);
        shape->setFillColor(QColor(0, 192, 0));
        shape->setBorder(border);
        shape->setExtent(10, 5, 40, 20);
    };
}

// Down from (10, 4) to (10, 24) in pixels, given in twips.
Drawing greyLine(int width) {
    return [width](PictureBox& box) {
        // Replaces the pixel scale from plainBox. At 15 twips a pixel, 150 is x 10, 60 is y 4 and
        // 360 is y 24.
        box.setScaleMode(ScaleMode::Twips);
        auto* line = new Line(&box);
        line->setColor(QColor(128, 128, 128));
        line->setLineWidth(width);
        line->setPoints(150, 60, 150, 360);
    };
}

struct PixelCase : platform::testing::NamedCase {
    Drawing draw;
    QPoint at;
    QRgb colour;
};

using GraphicalPixel = testing::TestWithParam<PixelCase>;

TEST_P(GraphicalPixel, HasItsColour) {
    const PixelCase& c = GetParam();
    auto box = plainBox({60, 30});
    c.draw(*box);
    EXPECT_EQ(box->grab().toImage().pixel(c.at), c.colour);
}

const QRectF kWhole(0, 0, 40, 20);
// Covers x -20 to 19 and y -10 to 9 of the box. Box pixel (2, 2) is (22, 12) within the extent,
// past the middle both ways and so yellow; x 21 lies beyond the right edge.
const QRectF kShifted(-20, -10, 40, 20); // only the bottom right quadrant is exposed
// The image has to start on a whole pixel: column 10 is pure red and column 9 still white, with no
// blended column between them.
const QRectF kFractional(10.4f, 0.6f, 40, 20);
constexpr QRgb kFill = qRgb(0, 192, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kGrey = qRgb(128, 128, 128);
using Kind = Shape::Kind;

INSTANTIATE_TEST_SUITE_P(
    Image, GraphicalPixel,
    testing::Values(
        PixelCase{"TopLeftQuadrant", stretchedImage(kWhole), QPoint(2, 2), qRgb(255, 0, 0)},
        PixelCase{"TopRightQuadrant", stretchedImage(kWhole), QPoint(37, 2), qRgb(0, 255, 0)},
        PixelCase{"BottomLeftQuadrant", stretchedImage(kWhole), QPoint(2, 17), qRgb(0, 0, 255)},
        PixelCase{"BottomRightQuadrant", stretchedImage(kWhole), QPoint(37, 17), qRgb(255, 255, 0)},
        PixelCase{"PastTheImage", stretchedImage(kWhole), QPoint(45, 10), kWhite},
        PixelCase{"NegativePosition", stretchedImage(kShifted), QPoint(2, 2), qRgb(255, 255, 0)},
        PixelCase{"NegativePositionRightOfIt", stretchedImage(kShifted), QPoint(21, 2), kWhite},
        PixelCase{"FractionalPosition", stretchedImage(kFractional), QPoint(10, 1), qRgb(255, 0, 0)},
        PixelCase{"FractionalPositionBeforeIt", stretchedImage(kFractional), QPoint(9, 1), kWhite}),
    platform::testing::caseName);

// A square or circle takes 20 x 20 at the centre of the box, from x 20.
INSTANTIATE_TEST_SUITE_P(
    Shape, GraphicalPixel,
    testing::Values(
        PixelCase{"RectangleInside", filledShape(Kind::Rectangle, true), QPoint(30, 15), kFill},
        PixelCase{"RectangleBorder", filledShape(Kind::Rectangle, true), QPoint(10, 5), kBlack},
        PixelCase{"RectangleFarBorder", filledShape(Kind::Rectangle, true), QPoint(49, 24), kBlack},
        PixelCase{"RectangleWithoutBorder", filledShape(Kind::Rectangle, false), QPoint(10, 5), kFill},
        PixelCase{"SquareLeftOfIt", filledShape(Kind::Square, true), QPoint(15, 15), kWhite},
        PixelCase{"SquareBorder", filledShape(Kind::Square, true), QPoint(20, 15), kBlack},
        PixelCase{"SquareInside", filledShape(Kind::Square, true), QPoint(25, 15), kFill},
        PixelCase{"CircleCorner", filledShape(Kind::Circle, true), QPoint(21, 6), kWhite},
        PixelCase{"CircleCentre", filledShape(Kind::Circle, true), QPoint(30, 15), kFill},
        PixelCase{"AfterTheBox", filledShape(Kind::Rectangle, true), QPoint(50, 15), kWhite}),
    platform::testing::caseName);

// Both ends belong to the line: row 24 is grey and row 25 is not. The second pixel of a line of
// width 2 falls to the right, in column 11.
INSTANTIATE_TEST_SUITE_P(Line, GraphicalPixel,
                         testing::Values(PixelCase{"FirstEnd", greyLine(1), QPoint(10, 4), kGrey},
                                         PixelCase{"LastEnd", greyLine(1), QPoint(10, 24), kGrey},
                                         PixelCase{"Beside", greyLine(1), QPoint(11, 12), kWhite},
                                         PixelCase{"PastTheEnd", greyLine(1), QPoint(10, 25), kWhite},
                                         PixelCase{"TwoPixelsWide", greyLine(2), QPoint(11, 12), kGrey}),
                         platform::testing::caseName);

TEST(Graphicals, ImageWithoutStretchTakesPictureSize) {
    auto box = plainBox({60, 30});
    box->setScaleMode(ScaleMode::Twips);
    auto* image = new Image(box.get());
    image->setStretch(true);
    image->setPicture(quadrants());
    image->setExtent(0, 0, 600, 300);
    // Turning stretch off drops the 600 x 300 extent and takes the picture's size: 4 x 15 = 60 by
    // 2 x 15 = 30 twips.
    image->setStretch(false);
    EXPECT_EQ(image->extent(), QRectF(0, 0, 60, 30)); // 4 x 2 pixels in twips
    // 9495 twips are 633 pixels, far wider than the picture and the box. Were the picture scaled
    // to that, (3, 0) would be red and (4, 0) would not be white.
    image->setExtentWidth(9495);                      // a box larger than the picture shows it unscaled
    const QImage shot = box->grab().toImage();
    EXPECT_EQ(shot.pixel(3, 0), qRgb(0, 255, 0));
    EXPECT_EQ(shot.pixel(3, 1), qRgb(255, 255, 0));
    EXPECT_EQ(shot.pixel(4, 0), kWhite);
}

TEST(Graphicals, PaintedBackToFrontBelowChildWidgets) {
    auto box = plainBox({60, 30});
    auto* back = new Shape(box.get());
    back->setFilled(true);
    back->setFillColor(Qt::red);
    back->setBorder(false);
    back->setExtent(0, 0, 40, 30);
    auto* front = new Shape(box.get());
    front->setFilled(true);
    front->setFillColor(Qt::blue);
    front->setBorder(false);
    front->setExtent(20, 0, 40, 30);
    // The shapes overlap in x 20 to 39, so x 25 tells which is in front, while x 15 belongs to
    // back alone. The child widget at (5, 5) lies over back and has to cover it.
    auto* child = new PictureBox(box.get());
    child->setBorderStyle(PictureBox::BorderStyle::None);
    child->setBackColor(Qt::green);
    child->setExtent(0, 0, 10, 10);
    QImage shot = box->grab().toImage();
    EXPECT_EQ(shot.pixel(25, 15), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(5, 5), qRgb(0, 255, 0));
    back->bringToFront();
    shot = box->grab().toImage();
    EXPECT_EQ(shot.pixel(25, 15), qRgb(255, 0, 0));
    // Front starts at x 20, so with back hidden nothing but the box's own colour is left at x 15.
    back->setVisible(false);
    EXPECT_EQ(box->grab().toImage().pixel(15, 15), kWhite);
}

} // namespace
