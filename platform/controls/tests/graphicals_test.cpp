#include "platform/controls/image.h"
#include "platform/controls/line.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/shape.h"

#include <gtest/gtest.h>

using namespace platform::controls;

namespace {

// Four quadrants of one colour each.
QImage quadrants() {
    QImage picture(4, 2, QImage::Format_RGB32);
    const QRgb colours[2][2] = {{qRgb(255, 0, 0), qRgb(0, 255, 0)}, {qRgb(0, 0, 255), qRgb(255, 255, 0)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, colours[y][x / 2]);
    return picture;
}

std::unique_ptr<PictureBox> plainBox(QSize size) {
    auto box = std::make_unique<PictureBox>();
    box->setBorderStyle(PictureBox::BorderStyle::None);
    box->setScaleMode(ScaleMode::Pixels);
    box->resize(size);
    return box;
}

constexpr QRgb kWhite = 0xFFFFFFFF;

struct ImageCase {
    const char* name;
    QRectF extent;
    QPoint at;
    QRgb colour;
};

void PrintTo(const ImageCase& c, std::ostream* out) {
    *out << c.name;
}

class ImageStretch : public testing::TestWithParam<ImageCase> {};

TEST_P(ImageStretch, PixelHasQuadrantColour) {
    const ImageCase& c = GetParam();
    auto box = plainBox({60, 30});
    auto* image = new Image(box.get());
    image->setStretch(true);
    image->setPicture(quadrants());
    image->setExtent(c.extent);
    EXPECT_EQ(box->grab().toImage().pixel(c.at), c.colour);
}

const QRectF kWhole(0, 0, 40, 20);
const QRectF kShifted(-20, -10, 40, 20); // only the bottom right quadrant is exposed

INSTANTIATE_TEST_SUITE_P(
    Table, ImageStretch,
    testing::Values(
        ImageCase{"TopLeftQuadrant", kWhole, QPoint(2, 2), qRgb(255, 0, 0)},
        ImageCase{"TopRightQuadrant", kWhole, QPoint(37, 2), qRgb(0, 255, 0)},
        ImageCase{"BottomLeftQuadrant", kWhole, QPoint(2, 17), qRgb(0, 0, 255)},
        ImageCase{"BottomRightQuadrant", kWhole, QPoint(37, 17), qRgb(255, 255, 0)},
        ImageCase{"PastTheImage", kWhole, QPoint(45, 10), kWhite},
        ImageCase{"NegativePosition", kShifted, QPoint(2, 2), qRgb(255, 255, 0)},
        ImageCase{"NegativePositionRightOfIt", kShifted, QPoint(21, 2), kWhite},
        ImageCase{"FractionalPosition", QRectF(10.4f, 0.6f, 40, 20), QPoint(10, 1), qRgb(255, 0, 0)},
        ImageCase{"FractionalPositionBeforeIt", QRectF(10.4f, 0.6f, 40, 20), QPoint(9, 1), kWhite}),
    [](const testing::TestParamInfo<ImageCase>& info) { return info.param.name; });

TEST(Graphicals, ImageWithoutStretchTakesPictureSize) {
    auto box = plainBox({60, 30});
    box->setScaleMode(ScaleMode::Twips);
    auto* image = new Image(box.get());
    image->setStretch(true);
    image->setPicture(quadrants());
    image->setExtent(0, 0, 600, 300);
    image->setStretch(false);
    EXPECT_EQ(image->extent(), QRectF(0, 0, 60, 30)); // 4 x 2 pixels in twips
    image->setExtentWidth(9495);                      // a box larger than the picture shows it unscaled
    const QImage shot = box->grab().toImage();
    EXPECT_EQ(shot.pixel(3, 0), qRgb(0, 255, 0));
    EXPECT_EQ(shot.pixel(3, 1), qRgb(255, 255, 0));
    EXPECT_EQ(shot.pixel(4, 0), kWhite);
}

struct ShapeCase {
    const char* name;
    Shape::Kind kind;
    bool border;
    QPoint at;
    QRgb colour;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class Shapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, PixelHasItsColour) {
    const ShapeCase& c = GetParam();
    auto box = plainBox({60, 30});
    auto* shape = new Shape(box.get());
    shape->setKind(c.kind);
    shape->setFilled(true);
    shape->setFillColor(QColor(0, 192, 0));
    shape->setBorder(c.border);
    shape->setExtent(10, 5, 40, 20);
    EXPECT_EQ(box->grab().toImage().pixel(c.at), c.colour);
}

constexpr QRgb kFill = qRgb(0, 192, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);
using Kind = Shape::Kind;

// The box is (10, 5) 40 x 20; a square or circle takes 20 x 20 at its centre, from x 20.
INSTANTIATE_TEST_SUITE_P(
    Table, Shapes,
    testing::Values(ShapeCase{"RectangleInside", Kind::Rectangle, true, QPoint(30, 15), kFill},
                    ShapeCase{"RectangleBorder", Kind::Rectangle, true, QPoint(10, 5), kBlack},
                    ShapeCase{"RectangleFarBorder", Kind::Rectangle, true, QPoint(49, 24), kBlack},
                    ShapeCase{"RectangleWithoutBorder", Kind::Rectangle, false, QPoint(10, 5), kFill},
                    ShapeCase{"SquareLeftOfIt", Kind::Square, true, QPoint(15, 15), kWhite},
                    ShapeCase{"SquareBorder", Kind::Square, true, QPoint(20, 15), kBlack},
                    ShapeCase{"SquareInside", Kind::Square, true, QPoint(25, 15), kFill},
                    ShapeCase{"CircleCorner", Kind::Circle, true, QPoint(21, 6), kWhite},
                    ShapeCase{"CircleCentre", Kind::Circle, true, QPoint(30, 15), kFill},
                    ShapeCase{"AfterTheBox", Kind::Rectangle, true, QPoint(50, 15), kWhite}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

struct LineCase {
    const char* name;
    int width;
    QPoint at;
    QRgb colour;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class Lines : public testing::TestWithParam<LineCase> {};

TEST_P(Lines, PixelHasItsColour) {
    const LineCase& c = GetParam();
    auto box = plainBox({60, 30});
    box->setScaleMode(ScaleMode::Twips);
    auto* line = new Line(box.get());
    line->setColor(QColor(128, 128, 128));
    line->setLineWidth(c.width);
    line->setPoints(150, 60, 150, 360);
    EXPECT_EQ(box->grab().toImage().pixel(c.at), c.colour);
}

constexpr QRgb kGrey = qRgb(128, 128, 128);

INSTANTIATE_TEST_SUITE_P(Table, Lines,
                         testing::Values(LineCase{"FirstEnd", 1, QPoint(10, 4), kGrey},
                                         LineCase{"LastEnd", 1, QPoint(10, 24), kGrey},
                                         LineCase{"Beside", 1, QPoint(11, 12), kWhite},
                                         LineCase{"PastTheEnd", 1, QPoint(10, 25), kWhite},
                                         LineCase{"TwoPixelsWide", 2, QPoint(11, 12), kGrey}),
                         [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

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
    back->setVisible(false);
    EXPECT_EQ(box->grab().toImage().pixel(15, 15), kWhite);
}

} // namespace
