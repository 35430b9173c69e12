/*
 * Checks the glyph renderer against pixels it really draws. Most tests turn type, level and size
 * into a look for a given box and either draw it on a transparent canvas with a wide margin or ask
 * for a hit test, then compare shape, colours, bounds or answers with tables of cases. One further
 * test watches the renderer's image cache, and another the rounding of a box that does not start
 * on a whole pixel. Coordinates in the tables count from the box's top-left corner.
 */
#include "glyph/tallowmark/glyphrenderer.h"
#include "platform/runtime/tests/namedcase.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using tallowmark::GlyphLook;
using tallowmark::glyphLook;
using tallowmark::GlyphRenderer;
using tallowmark::GlyphShape;

namespace {

// Both sides are odd, so the box has a true centre pixel, (16, 20), which the colour and hit cases
// probe.
const QSize kMapBox(33, 41);
const QSize kDetailsBox(49, 41);

const char* shapeName(GlyphShape shape) {
    switch (shape) {
    case GlyphShape::Square:
        return "square";
    case GlyphShape::WideRectangle:
        return "wide rectangle";
    case GlyphShape::Circle:
        return "circle";
    }
    return "?";
}

// A transparent canvas with room around the box, so that glyphs larger than their box show whole.
struct Canvas {
    // The largest glyph in the tables is 132 pixels wide and starts 49 pixels left of its box,
    // well within this margin, so its bounds are not cut off by the canvas.
    static constexpr int kMargin = 200;
    QImage image;
    QRectF box;

    explicit Canvas(QSize boxSize)
        : image(boxSize.width() + 2 * kMargin, boxSize.height() + 2 * kMargin,
                QImage::Format_ARGB32_Premultiplied)
        , box(kMargin, kMargin, boxSize.width(), boxSize.height()) {
        // A new QImage holds undefined pixels. Without the fill, paintedBounds would count
        // leftovers as painted.
        image.fill(Qt::transparent);
    }

    void draw(GlyphRenderer& renderer, int type, int level, double size) {
        QPainter painter(&image);
        // The look is made for the same box size that it is drawn in, since the size factor is
        // relative to the box.
        renderer.draw(painter, box, glyphLook(type, level, size, box.size().toSize()));
    }

    // A pixel addressed relative to the box's top-left corner.
    QRgb at(int x, int y) const { return image.pixel(kMargin + x, kMargin + y); }
    bool opaque(int x, int y) const { return qAlpha(at(x, y)) == 255; }

    // The box-relative bounds of every pixel the glyph touched.
    QRect paintedBounds() const {
        // A default QRect is null, and uniting a null rectangle with another gives the other, so
        // the first painted pixel sets the bounds. A canvas nobody drew on gives a null rectangle.
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    bounds |= QRect(x - kMargin, y - kMargin, 1, 1);
        return bounds;
    }
};

// Probes a size-1 glyph in the map box: the square reaches its bounding square's corner, the
// circle only its top edge, the wide rectangle neither.
GlyphShape shapeSeenIn(const Canvas& canvas) {
    // In this box the square and the circle span rows 4 to 36 and the wide rectangle rows 12 to
    // 28. The square has to be ruled out first, because it also covers the second probe at (16,
    // 6).
    if (canvas.opaque(2, 6))
        return GlyphShape::Square;
    if (canvas.opaque(16, 6))
        return GlyphShape::Circle;
    return GlyphShape::WideRectangle;
}

struct LookCase {
    int type;
    int level;
    GlyphShape shape;
    QColor fill;
};

void PrintTo(const LookCase& c, std::ostream* out) {
    *out << "type " << c.type << ", level " << c.level << " -> " << shapeName(c.shape) << " "
         << c.fill.name().toStdString();
}

class GlyphLookTest : public testing::TestWithParam<LookCase> {};

TEST_P(GlyphLookTest, DrawsShapeFilledWithShadeAndDarkOutline) {
    const LookCase& c = GetParam();
    GlyphRenderer renderer;
    Canvas canvas(kMapBox);
    canvas.draw(renderer, c.type, c.level, 1.0);

    EXPECT_EQ(shapeName(shapeSeenIn(canvas)), shapeName(c.shape));
    EXPECT_EQ(QColor::fromRgba(canvas.at(16, 20)), c.fill);
    const QRgb leftEdge = canvas.at(0, 20);
    // Column 0 is the outermost column of each shape at size 1. Half coverage is enough here,
    // since a curved edge need not fill its pixel.
    EXPECT_GE(qAlpha(leftEdge), 128);
    EXPECT_LT(qGray(leftEdge), 40) << "outline at the left edge";
}

const QColor kPale(192, 255, 192), kBright(0, 255, 0), kMedium(0, 192, 0), kDark(0, 64, 0);

// Levels below 0 look like 0 and levels above 3 like 3, so 12 and 32767 give the dark fill and -1
// the pale one. A type other than 0 and 1 is a circle, negative ones included.
INSTANTIATE_TEST_SUITE_P(
    TypeAndLevel, GlyphLookTest,
    testing::Values(LookCase{0, 0, GlyphShape::Square, kPale}, LookCase{0, 1, GlyphShape::Square, kBright},
                    LookCase{0, 2, GlyphShape::Square, kMedium}, LookCase{0, 3, GlyphShape::Square, kDark},
                    LookCase{1, 0, GlyphShape::WideRectangle, kPale},
                    LookCase{1, 12, GlyphShape::WideRectangle, kDark},
                    LookCase{2, 1, GlyphShape::Circle, kBright}, LookCase{2, 2, GlyphShape::Circle, kMedium},
                    LookCase{2, -1, GlyphShape::Circle, kPale}, LookCase{3, 3, GlyphShape::Circle, kDark},
                    LookCase{-1, 32767, GlyphShape::Circle, kDark},
                    LookCase{32767, -32768, GlyphShape::Circle, kPale}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so signs and
        // decimal points have to be spelled out.
        return "Type_" + platform::testing::spelledNumber(info.param.type) + "_Level_" +
               platform::testing::spelledNumber(info.param.level);
    });

struct ExtentCase {
    int type;
    double size;
    QSize box;
    QRect painted; // relative to the box's top-left corner
};

void PrintTo(const ExtentCase& c, std::ostream* out) {
    *out << "type " << c.type << ", size " << c.size << ", box " << c.box.width() << "x" << c.box.height();
}

class GlyphExtentTest : public testing::TestWithParam<ExtentCase> {};

TEST_P(GlyphExtentTest, ScalesAboutTheBoxCentre) {
    const ExtentCase& c = GetParam();
    GlyphRenderer renderer;
    Canvas canvas(c.box);
    canvas.draw(renderer, c.type, 1, c.size);
    EXPECT_EQ(canvas.paintedBounds(), c.painted);
}

// The extent is the size times the shorter side, rounded: 0.5 of 33 is 16.5, so 17 pixels,
// starting at (33 - 17) / 2 = 8 and (41 - 17) / 2 = 12. An odd remainder is cut towards zero: 50
// pixels start at -8, not -8.5. The upper limit is 4 * 33 = 132 and the lower one 5 pixels, which
// not-a-number gets too.
INSTANTIATE_TEST_SUITE_P(
    SizeAndBox, GlyphExtentTest,
    testing::Values(
        // Size 1 spans the box's shorter side.
        ExtentCase{0, 1.0, kMapBox, QRect(0, 4, 33, 33)}, ExtentCase{1, 1.0, kMapBox, QRect(0, 12, 33, 17)},
        ExtentCase{2, 1.0, kMapBox, QRect(0, 4, 33, 33)},
        // Half the extent, same centre.
        ExtentCase{0, 0.5, kMapBox, QRect(8, 12, 17, 17)}, ExtentCase{1, 0.5, kMapBox, QRect(8, 16, 17, 9)},
        ExtentCase{2, 0.5, kMapBox, QRect(8, 12, 17, 17)},
        // Size 0 and below still show a small glyph.
        ExtentCase{0, 0.0, kMapBox, QRect(14, 18, 5, 5)}, ExtentCase{1, 0.0, kMapBox, QRect(11, 18, 10, 5)},
        ExtentCase{2, 0.0, kMapBox, QRect(14, 18, 5, 5)}, ExtentCase{0, -2.0, kMapBox, QRect(14, 18, 5, 5)},
        ExtentCase{0, std::nan(""), kMapBox, QRect(14, 18, 5, 5)},
        // Larger than the box: centred, reaching beyond it, up to four times the box.
        ExtentCase{0, 1.25, kMapBox, QRect(-4, 0, 41, 41)},
        ExtentCase{2, 1.5, kMapBox, QRect(-8, -4, 50, 50)},
        ExtentCase{0, 1000.0, kMapBox, QRect(-49, -45, 132, 132)},
        // The details box is wider: shapes keep their proportions and stay centred.
        ExtentCase{0, 1.0, kDetailsBox, QRect(4, 0, 41, 41)},
        ExtentCase{1, 1.0, kDetailsBox, QRect(4, 10, 41, 21)},
        ExtentCase{2, 0.5, kDetailsBox, QRect(14, 10, 21, 21)}),
    [](const auto& info) {
        return "Type_" + platform::testing::spelledNumber(info.param.type) + "_Size_" +
               platform::testing::spelledNumber(info.param.size) + "_Box_" +
               platform::testing::spelledNumber(info.param.box.width()) + "x" +
               platform::testing::spelledNumber(info.param.box.height());
    });

TEST(GlyphRendererTest, DrawsEachLookOnceAndReusesIt) {
    GlyphRenderer renderer;
    // The reference is used again after four more images have been added, so the test also needs a
    // cached image to stay where it is while the cache grows.
    const QImage& first = renderer.image(glyphLook(0, 1, 0.5, kMapBox));
    const qint64 firstKey = first.cacheKey();

    // 0.5 and 0.51 of 33 pixels both round to 17; levels above 3 and types above 2 share looks.
    EXPECT_EQ(&renderer.image(glyphLook(0, 1, 0.51, kMapBox)), &first);
    EXPECT_EQ(renderer.image(glyphLook(2, 3, 1.0, kMapBox)).cacheKey(),
              renderer.image(glyphLook(7, 12, 1.0, kMapBox)).cacheKey());
    // One image for the square asked for twice and one for the darkest circle.
    EXPECT_EQ(renderer.cachedImageCount(), 2u);

    // 0.6 of 33 is 19.8, so 20 pixels instead of 17. This look and the next two each differ from
    // the first in one respect, which brings the count from 2 to 5.
    EXPECT_NE(renderer.image(glyphLook(0, 1, 0.6, kMapBox)).cacheKey(), firstKey);
    EXPECT_NE(renderer.image(glyphLook(0, 2, 0.5, kMapBox)).cacheKey(), firstKey);
    EXPECT_NE(renderer.image(glyphLook(1, 1, 0.5, kMapBox)).cacheKey(), firstKey);
    EXPECT_EQ(renderer.cachedImageCount(), 5u);
    EXPECT_EQ(renderer.image(glyphLook(0, 1, 0.5, kMapBox)).cacheKey(), firstKey);
    // The square fills its image and needs no alpha channel. The circle leaves transparent corners
    // and does.
    EXPECT_EQ(first.format(), QImage::Format_RGB32);
    EXPECT_EQ(renderer.image(glyphLook(2, 1, 0.5, kMapBox)).format(), QImage::Format_ARGB32_Premultiplied);
}

struct HitCase {
    int type;
    double size;
    QPointF point;
    bool hit;
};

void PrintTo(const HitCase& c, std::ostream* out) {
    *out << "type " << c.type << ", size " << c.size << " at (" << c.point.x() << ", " << c.point.y() << ")";
}

class GlyphHitTest : public testing::TestWithParam<HitCase> {};

TEST_P(GlyphHitTest, AnswersByTheDrawnShape) {
    const HitCase& c = GetParam();
    GlyphRenderer renderer;
    // The box lies away from the origin while the points count from its corner, so a hit test that
    // mixed up the two systems would fail.
    const QRectF box(120, 80, 33, 41);
    EXPECT_EQ(renderer.hitTest(c.point, box, glyphLook(c.type, 0, c.size, kMapBox)), c.hit);
}

// At size 1 the square covers x from 0 up to 33 and y from 4 up to 37, the far edges excluded:
// (32.9, 36.9) hits and (32, 37) misses. At size 0 it starts at x 14, so 13 misses; at 1.25 it
// starts at -4, so -3 hits although it lies outside the box.
INSTANTIATE_TEST_SUITE_P(PointAndShape, GlyphHitTest,
                         testing::Values(HitCase{2, 1.0, {16, 20}, true}, HitCase{2, 1.0, {1.5, 5.5}, false},
                                         HitCase{2, 1.0, {0, 0}, false}, HitCase{0, 1.0, {1.5, 5.5}, true},
                                         HitCase{0, 1.0, {16, 2}, false}, HitCase{0, 1.0, {32.9, 36.9}, true},
                                         HitCase{0, 1.0, {32, 37}, false}, HitCase{1, 1.0, {16, 20}, true},
                                         HitCase{1, 1.0, {16, 10}, false}, HitCase{0, 0.0, {16, 20}, true},
                                         HitCase{0, 0.0, {13, 20}, false}, HitCase{0, 1.25, {-3, 20}, true},
                                         HitCase{0, 1.0, {-1, 20}, false},
                                         HitCase{2, 1.0, {100, 100}, false}),
                         [](const auto& info) {
                             return "Type_" + platform::testing::spelledNumber(info.param.type) + "_Size_" +
                                    platform::testing::spelledNumber(info.param.size) + "_At_" +
                                    platform::testing::spelledNumber(info.param.point.x()) + "_" +
                                    platform::testing::spelledNumber(info.param.point.y());
                         });

TEST(GlyphRendererTest, HitTestFollowsTheBlitOfAFractionalBox) {
    GlyphRenderer renderer;
    // The box's corner lies at (10.4, 20.6): the image is rounded to (10, 21), and a 5-pixel square starts at
    // (24, 39).
    const QRectF box(10.4, 20.6, 33, 41);
    const GlyphLook look = glyphLook(0, 0, 0.0, kMapBox);
    // The 5-pixel square starts 14 right of and 18 below the rounded corner: 10 + 14 = 24 and 21 +
    // 18 = 39.
    EXPECT_EQ(GlyphRenderer::imageOrigin(box, look), QPoint(24, 39));
    // The subtraction turns a canvas position into one relative to the unrounded corner, which is
    // what hitTest takes. The answer must still follow the rounded image, so 23.9, a tenth of a
    // pixel to its left, misses.
    EXPECT_TRUE(renderer.hitTest(QPointF(24 - 10.4, 39 - 20.6), box, look));
    EXPECT_FALSE(renderer.hitTest(QPointF(23.9 - 10.4, 39 - 20.6), box, look));
}

} // namespace
