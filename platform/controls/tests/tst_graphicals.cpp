/*
 * Checks the lightweight controls that a picture box paints itself, namely images, shapes and
 * lines, by grabbing the box and comparing single pixels. Each test makes a borderless box, places
 * the controls and samples points just inside and just outside an edge, so that an error of one
 * pixel shows. The tables hold the extents or points with the colour due there; white stands for
 * the bare background. The last test looks at the stacking order, among the painted controls and
 * against a real child widget.
 */
#include "platform/controls/image.h"
#include "platform/controls/line.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/shape.h"

#include <QTest>

using namespace platform::controls;

namespace {

// Four quadrants of one colour each.
QImage quadrants() {
    // Two pixels per colour across and one down: x / 2 sends x 0 and 1 to the left colour, 2 and 3
    // to the right one.
    QImage picture(4, 2, QImage::Format_RGB32);
    const QRgb colours[2][2] = {{qRgb(255, 0, 0), qRgb(0, 255, 0)}, {qRgb(0, 0, 255), qRgb(255, 255, 0)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, colours[y][x / 2]);
    return picture;
}

// With no border, a point in the grabbed picture is the same point in the box's pixel coordinates.
// The caller owns the box and may change its scale afterwards.
std::unique_ptr<PictureBox> plainBox(QSize size) {
    auto box = std::make_unique<PictureBox>();
    box->setBorderStyle(PictureBox::BorderStyle::None);
    box->setScaleMode(ScaleMode::Pixels);
    box->resize(size);
    return box;
}

// Alpha is included, as pixel() returns it too; the colours made by qRgb are opaque in the same
// way.
constexpr QRgb kWhite = 0xFFFFFFFF;

} // namespace

class GraphicalsTest : public QObject {
    Q_OBJECT

private slots:
    void imageStretch_data();
    void imageStretch();
    void imageWithoutStretchTakesPictureSize();
    void shapes_data();
    void shapes();
    void line_data();
    void line();
    void paintedBackToFrontBelowChildWidgets();
};

void GraphicalsTest::imageStretch_data() {
    QTest::addColumn<QRectF>("extent");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("colour");
    // Stretches the 4 x 2 picture tenfold, so each quadrant covers 20 x 10 pixels.
    const QRectF whole(0, 0, 40, 20);
    QTest::newRow("top left quadrant") << whole << QPoint(2, 2) << qRgb(255, 0, 0);
    QTest::newRow("top right quadrant") << whole << QPoint(37, 2) << qRgb(0, 255, 0);
    QTest::newRow("bottom left quadrant") << whole << QPoint(2, 17) << qRgb(0, 0, 255);
    QTest::newRow("bottom right quadrant") << whole << QPoint(37, 17) << qRgb(255, 255, 0);
    QTest::newRow("past the image") << whole << QPoint(45, 10) << kWhite;
    const QRectF shifted(-20, -10, 40, 20); // only the bottom right quadrant is exposed
    // Point (2, 2) of the box is (22, 12) of the image, in the right and lower halves.
    QTest::newRow("negative position") << shifted << QPoint(2, 2) << qRgb(255, 255, 0);
    // Point 21 of the box is 41 in the image, past its width of 40; the last column it covers is
    // 19.
    QTest::newRow("negative position, right of it") << shifted << QPoint(21, 2) << kWhite;
    // A left edge at 10.4 lands on pixel 10, so column 10 is painted and column 9 in the next row
    // is not.
    QTest::newRow("fractional position") << QRectF(10.4f, 0.6f, 40, 20) << QPoint(10, 1) << qRgb(255, 0, 0);
    QTest::newRow("fractional position, before it") << QRectF(10.4f, 0.6f, 40, 20) << QPoint(9, 1) << kWhite;
}

void GraphicalsTest::imageStretch() {
    QFETCH(QRectF, extent);
    QFETCH(QPoint, at);
    QFETCH(QRgb, colour);
    auto box = plainBox({60, 30});
    auto* image = new Image(box.get());
    image->setStretch(true);
    image->setPicture(quadrants());
    image->setExtent(extent);
    // The whole box is grabbed, so the background and the clipping at its edges are tested along
    // with the image.
    QCOMPARE(box->grab().toImage().pixel(at), colour);
}

void GraphicalsTest::imageWithoutStretchTakesPictureSize() {
    auto box = plainBox({60, 30});
    // Set before the extents below, which are therefore in twips, 15 to the pixel.
    box->setScaleMode(ScaleMode::Twips);
    auto* image = new Image(box.get());
    image->setStretch(true);
    image->setPicture(quadrants());
    image->setExtent(0, 0, 600, 300);
    // Turning stretch off with a picture already set shrinks the control from 600 x 300 twips to
    // the picture's size.
    image->setStretch(false);
    QCOMPARE(image->extent(), QRectF(0, 0, 60, 30)); // 4 x 2 pixels in twips
    image->setExtentWidth(9495);                     // a box larger than the picture shows it unscaled
    const QImage shot = box->grab().toImage();
    QCOMPARE(shot.pixel(3, 0), qRgb(0, 255, 0));
    QCOMPARE(shot.pixel(3, 1), qRgb(255, 255, 0));
    // Although the control is now 633 pixels wide, the picture still ends at column 3.
    QCOMPARE(shot.pixel(4, 0), kWhite);
}

void GraphicalsTest::shapes_data() {
    QTest::addColumn<Shape::Kind>("kind");
    QTest::addColumn<bool>("border");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("colour");
    const QRgb fill = qRgb(0, 192, 0), black = qRgb(0, 0, 0);
    // The box is (10, 5) 40 x 20; a square or circle takes 20 x 20 at its centre, from x 20.
    QTest::newRow("rectangle inside") << Shape::Kind::Rectangle << true << QPoint(30, 15) << fill;
    // The border lies within the extent: its first pixel is the corner itself, and its last is 10
    // + 40 - 1 = 49 across and 5 + 20 - 1 = 24 down.
    QTest::newRow("rectangle border") << Shape::Kind::Rectangle << true << QPoint(10, 5) << black;
    QTest::newRow("rectangle far border") << Shape::Kind::Rectangle << true << QPoint(49, 24) << black;
    QTest::newRow("rectangle without border") << Shape::Kind::Rectangle << false << QPoint(10, 5) << fill;
    // Within the extent but left of the centred square, which covers columns 20 to 39.
    QTest::newRow("square left of it") << Shape::Kind::Square << true << QPoint(15, 15) << kWhite;
    QTest::newRow("square border") << Shape::Kind::Square << true << QPoint(20, 15) << black;
    QTest::newRow("square inside") << Shape::Kind::Square << true << QPoint(25, 15) << fill;
    // Inside the square around the circle, but about 12.7 pixels from the centre (30, 15), beyond
    // the radius of 10.
    QTest::newRow("circle corner") << Shape::Kind::Circle << true << QPoint(21, 6) << kWhite;
    QTest::newRow("circle centre") << Shape::Kind::Circle << true << QPoint(30, 15) << fill;
    QTest::newRow("after the box") << Shape::Kind::Rectangle << true << QPoint(50, 15) << kWhite;
}

void GraphicalsTest::shapes() {
    QFETCH(Shape::Kind, kind);
    QFETCH(bool, border);
    QFETCH(QPoint, at);
    QFETCH(QRgb, colour);
    auto box = plainBox({60, 30});
    auto* shape = new Shape(box.get());
    shape->setKind(kind);
    shape->setFilled(true);
    shape->setFillColor(QColor(0, 192, 0));
    shape->setBorder(border);
    shape->setExtent(10, 5, 40, 20);
    QCOMPARE(box->grab().toImage().pixel(at), colour);
}

void GraphicalsTest::line_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("colour");
    const QRgb grey = qRgb(128, 128, 128);
    // In pixels the line runs from (10, 4) to (10, 24), and both ends are painted. Row 25 is the
    // first one past it.
    QTest::newRow("first end") << 1 << QPoint(10, 4) << grey;
    QTest::newRow("last end") << 1 << QPoint(10, 24) << grey;
    QTest::newRow("beside") << 1 << QPoint(11, 12) << kWhite;
    QTest::newRow("past the end") << 1 << QPoint(10, 25) << kWhite;
    // The same point is white for a line one pixel wide, so the second column comes from the width
    // alone.
    QTest::newRow("two pixels wide") << 2 << QPoint(11, 12) << grey;
}

void GraphicalsTest::line() {
    QFETCH(int, width);
    QFETCH(QPoint, at);
    QFETCH(QRgb, colour);
    auto box = plainBox({60, 30});
    box->setScaleMode(ScaleMode::Twips);
    auto* line = new Line(box.get());
    line->setColor(QColor(128, 128, 128));
    line->setLineWidth(width);
    // An upright line in twips: x 150 is pixel 10, y 60 is pixel 4 and y 360 is pixel 24.
    line->setPoints(150, 60, 150, 360);
    QCOMPARE(box->grab().toImage().pixel(at), colour);
}

void GraphicalsTest::paintedBackToFrontBelowChildWidgets() {
    auto box = plainBox({60, 30});
    auto* back = new Shape(box.get());
    back->setFilled(true);
    back->setFillColor(Qt::red);
    back->setBorder(false);
    // Covers columns 0 to 39 and the front shape 20 to 59, so they overlap from 20 to 39. Column
    // 25 shows which one is on top, and column 15 shows the back one alone.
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
    // Of two overlapping shapes, the one created later is painted over the earlier.
    QCOMPARE(shot.pixel(25, 15), qRgb(0, 0, 255));
    QCOMPARE(shot.pixel(15, 15), qRgb(255, 0, 0));
    // The child is a widget of its own and covers the red shape beneath it.
    QCOMPARE(shot.pixel(5, 5), qRgb(0, 255, 0));
    back->bringToFront();
    shot = box->grab().toImage();
    // The same overlap point turns from blue to red, so the new order shows in the next grab.
    QCOMPARE(shot.pixel(25, 15), qRgb(255, 0, 0));
    back->setVisible(false);
    // Hiding the back shape bares the background, as the front one starts only at column 20.
    QCOMPARE(box->grab().toImage().pixel(15, 15), kWhite);
}

QTEST_MAIN(GraphicalsTest)
#include "tst_graphicals.moc"
