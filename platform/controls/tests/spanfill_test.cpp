/*
 * Checks SpanFill against QPainter, whose own drawing is the reference throughout. The same images
 * go to the fill front to back and to the painter back to front, over equal backgrounds, and the
 * resulting pixels must be identical. Table cases vary the pile, the area, the clips, the
 * translation and the pixel format. Further tests compare the blend of single pixels, the painters
 * that the fill accepts or refuses, pixmaps, and restarting. A fill is used in the order begin,
 * add for each image, finish, and the device is compared only after that.
 */
#include "platform/controls/spanfill.h"
#include "platform/runtime/tests/namedcase.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegion>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

using platform::controls::SpanFill;

namespace {

// Opaque: an outlined rectangle without alpha, as the house and condo glyphs are. Circle: an
// anti-aliased disc with transparent corners. Noise: premultiplied pixels of every alpha. Striped:
// premultiplied, opaque rows between rows whose ends are translucent.
enum class Kind { Opaque, Circle, Noise, Striped };

// The same kind, size and seed give the same image within one build. The order in which the three
// byte() arguments of a colour are evaluated is up to the compiler, so colours may differ between
// builds. No expected colour is therefore written down anywhere; both sides of a comparison use
// the same image.
QImage makeImage(Kind kind, QSize size, unsigned seed) {
    std::mt19937 random(seed);
    const auto byte = [&random] { return int(random() % 256); };
    if (kind == Kind::Opaque) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0, 0, 0));
        QPainter painter(&image);
        // The fill is inset by one pixel on each side, which leaves the black outline. An image at
        // most two pixels wide or high has no interior and stays black.
        painter.fillRect(QRect(QPoint(1, 1), size - QSize(2, 2)), QColor(byte(), byte(), byte()));
        return image;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (kind == Kind::Circle) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1.0));
        painter.setBrush(QColor(byte(), byte(), byte()));
        // The half-pixel inset keeps the one-pixel pen inside the image: at width 33 the outline's
        // centre runs from 0.5 to 32.5 and its ink from 0 to 33.
        painter.drawEllipse(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0));
        return image;
    }
    if (kind == Kind::Striped) {
        const QRgb fill = qRgb(byte(), byte(), byte());
        image.fill(fill);
        // Even rows get translucent end pixels and odd rows stay opaque throughout, although the
        // format has alpha. The colour parts 40, 20 and 10 stay below the alpha of 100, as
        // premultiplied pixels require.
        for (int y = 0; y < size.height(); y += 2)
            for (int x : {0, size.width() - 1})
                image.setPixel(x, y, qRgba(40, 20, 10, 100));
        return image;
    }
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = byte();
            // No part may exceed alpha in a premultiplied pixel, so an alpha of 100 gives parts
            // from 0 to 100.
            const auto part = [&] { return alpha == 0 ? 0 : int(random() % unsigned(alpha + 1)); };
            image.setPixel(x, y, qRgba(part(), part(), part(), alpha));
        }
    return image;
}

// An opaque background of distinct pixels, so that a pixel written where it should not be shows.
QImage background(QSize size, QImage::Format format) {
    // Up to 256 by 256 no two pixels are equal: 7 and 5 are odd, so red differs in each column and
    // green in each row.
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x ^ y) & 255));
    return image;
}

// The size of the rectangle is also the size of the generated image, so images are never scaled.
struct Placed {
    Kind kind;
    QRect rect; // where the image lands, in the painter's pixels
};

// The pile is a function, so a random pile is built only when its test runs. Area and clip are in
// the painter's coordinates and move with the translation, while the system clip is in device
// pixels. Because an empty region stands for no clip, a case cannot ask for a clip that shuts out
// everything.
struct PileCase : platform::testing::NamedCase {
    std::function<std::vector<Placed>()> pile; // front to back
    QRect area;
    QPoint translation;
    QRegion clip;       // none when empty
    QRegion systemClip; // none when empty
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
};

// About half the images are opaque, a quarter circles and a quarter noise; Striped is never
// picked. Corners run from -largest to the far edge inclusive, so some images are cut by an edge
// and some miss the device altogether: with largest 40, an image at x = -40 ends at column -1 or
// before. The standard library decides how the distribution maps the seed, so piles can differ
// between libraries.
std::vector<Placed> randomPile(int count, QSize within, int largest, unsigned seed) {
    std::mt19937 random(seed);
    const auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<Placed> pile;
    for (int k = 0; k < count; ++k) {
        const Kind kind = Kind(between(0, 5) < 3 ? 0 : between(1, 2) == 1 ? 1 : 2);
        const QSize size(between(1, largest), between(1, largest));
        pile.push_back(
            {kind,
             QRect(QPoint(between(-largest, within.width()), between(-largest, within.height())), size)});
    }
    return pile;
}

// What the fill gives, and what drawing each image with the painter back to front gives.
QImage filled(const PileCase& c, const std::vector<QImage>& images, const std::vector<Placed>& pile) {
    QImage device = background(QSize(200, 150), c.format);
    // The system clip belongs to the paint engine, so the painter's setClipRegion below narrows it
    // further and does not replace it.
    if (!c.systemClip.isEmpty())
        device.paintEngine()->setSystemClip(c.systemClip);
    QPainter painter(&device);
    painter.translate(c.translation);
    // Set after the translation, so the clip moves with the images. With the translation (17, -3),
    // an area starting at (-5, -5) starts at device pixel (12, -8), and the rows above the device
    // are lost.
    painter.setClipRegion(c.clip.isEmpty() ? QRegion(c.area) : c.clip & c.area);
    SpanFill fill;
    EXPECT_TRUE(fill.begin(painter, c.area));
    for (std::size_t k = 0; k < pile.size(); ++k)
        fill.add(images[k], pile[k].rect.topLeft());
    fill.finish();
    return device;
}

// The setup must stay the same as in filled, or the two results differ for reasons unrelated to
// the fill. Clipping to the area matters here because the painter knows no other limit and would
// draw the parts of images that stick out of it.
QImage drawn(const PileCase& c, const std::vector<QImage>& images, const std::vector<Placed>& pile) {
    QImage device = background(QSize(200, 150), c.format);
    if (!c.systemClip.isEmpty())
        device.paintEngine()->setSystemClip(c.systemClip);
    QPainter painter(&device);
    painter.translate(c.translation);
    painter.setClipRegion(c.clip.isEmpty() ? QRegion(c.area) : c.clip & c.area);
    // Counts down with an unsigned index by testing before decrementing: three images are drawn as
    // 2, 1, 0, and an empty pile draws nothing.
    for (std::size_t k = pile.size(); k-- > 0;)
        painter.drawImage(pile[k].rect.topLeft(), images[k]);
    return device;
}

using SpanFillPileTest = testing::TestWithParam<PileCase>;

// The whole device is compared, including pixels outside the area and the clips, so a stray write
// fails too. The index serves as the seed, which varies the images within a pile. The first
// differing pixel ends the test and is named in the message.
TEST_P(SpanFillPileTest, FillsThePixelsThatDrawingBackToFrontGives) {
    const PileCase& c = GetParam();
    const std::vector<Placed> pile = c.pile();
    std::vector<QImage> images;
    for (std::size_t k = 0; k < pile.size(); ++k)
        images.push_back(makeImage(pile[k].kind, pile[k].rect.size(), unsigned(k)));
    const QImage expected = drawn(c, images, pile);
    const QImage actual = filled(c, images, pile);
    ASSERT_EQ(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(actual.pixel(x, y), expected.pixel(x, y)) << "at " << x << ", " << y;
}

// The same size as the devices that filled and drawn create.
const QRect kWhole(0, 0, 200, 150);

std::function<std::vector<Placed>()> fixed(std::vector<Placed> pile) {
    return [pile] { return pile; };
}

// The values are listed in the order of PileCase's fields, after the name for its base, so
// reordering those fields means changing this line.
PileCase row(const char* name, std::function<std::vector<Placed>()> pile, QRect area, QPoint translation = {},
             QRegion clip = {}, QRegion systemClip = {},
             QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
    return {{name}, std::move(pile), area, translation, std::move(clip), std::move(systemClip), format};
}

// Fixed piles list the front image first. The area in PastTheAreasEdges covers columns 40 to 139
// and rows 30 to 99, and three of its images cross that border. In PastTheDevicesEdges the area
// itself reaches beyond the device. WiderThanAWordAcrossWords has a front rectangle over columns
// 60 to 129, which crosses both 64 and 128. The random piles use fixed seeds, so a failure repeats
// with the same library.
INSTANTIATE_TEST_SUITE_P(
    Table, SpanFillPileTest,
    testing::Values(
        row("NoImage", fixed({}), kWhole),
        row("OneOpaque", fixed({{Kind::Opaque, {20, 30, 17, 21}}}), kWhole),
        row("OneCircle", fixed({{Kind::Circle, {20, 30, 33, 33}}}), kWhole),
        row("OpaqueOverlaps",
            fixed({{Kind::Opaque, {20, 20, 40, 30}},
                   {Kind::Opaque, {30, 25, 40, 30}},
                   {Kind::Opaque, {10, 10, 80, 60}}}),
            kWhole),
        row("CircleInFrontOfOpaque",
            fixed({{Kind::Circle, {25, 25, 30, 30}}, {Kind::Opaque, {20, 20, 30, 30}}}), kWhole),
        row("OpaqueInFrontOfCircle",
            fixed({{Kind::Opaque, {20, 20, 30, 30}}, {Kind::Circle, {25, 25, 30, 30}}}), kWhole),
        row("CirclesOverCircles",
            fixed({{Kind::Circle, {20, 20, 31, 31}},
                   {Kind::Circle, {27, 24, 31, 31}},
                   {Kind::Circle, {22, 30, 31, 31}},
                   {Kind::Opaque, {10, 10, 60, 60}}}),
            kWhole),
        row("EveryAlphaOverEveryAlpha",
            fixed({{Kind::Noise, {10, 10, 70, 50}},
                   {Kind::Noise, {40, 20, 70, 50}},
                   {Kind::Opaque, {60, 40, 30, 30}}}),
            kWhole),
        row("OpaqueRowsBetweenTranslucentEnds",
            fixed({{Kind::Striped, {10, 10, 90, 31}},
                   {Kind::Opaque, {5, 5, 120, 60}},
                   {Kind::Striped, {0, 0, 200, 150}}}),
            kWhole),
        row("WiderThanAWordAcrossWords",
            fixed({{Kind::Opaque, {60, 10, 70, 20}},
                   {Kind::Opaque, {3, 5, 190, 30}},
                   {Kind::Circle, {62, 2, 67, 67}},
                   {Kind::Opaque, {0, 0, 200, 150}}}),
            kWhole),
        row("PastTheAreasEdges",
            fixed({{Kind::Opaque, {35, 35, 20, 20}},
                   {Kind::Circle, {130, 25, 40, 40}},
                   {Kind::Noise, {60, 90, 30, 30}},
                   {Kind::Opaque, {40, 20, 100, 90}}}),
            QRect(40, 30, 100, 70)),
        row("PastTheDevicesEdges",
            fixed({{Kind::Circle, {-10, -12, 30, 30}},
                   {Kind::Opaque, {185, 140, 30, 30}},
                   {Kind::Noise, {-5, 130, 30, 30}}}),
            QRect(-20, -20, 240, 190)),
        row("TranslatedPainter", fixed({{Kind::Circle, {10, 10, 30, 30}}, {Kind::Opaque, {0, 0, 40, 40}}}),
            QRect(-5, -5, 120, 100), QPoint(17, -3)),
        row(
            "ClipWithAHole", [] { return randomPile(60, QSize(200, 150), 40, 3); }, kWhole, QPoint(),
            QRegion(kWhole) - QRegion(50, 40, 70, 50)),
        row(
            "SystemClipWithAHole", [] { return randomPile(60, QSize(200, 150), 40, 4); }, kWhole, QPoint(),
            QRegion(), QRegion(10, 10, 170, 120) - QRegion(60, 30, 30, 60)),
        row(
            "OntoOpaquePixelsWithoutAlpha", [] { return randomPile(80, QSize(200, 150), 40, 5); }, kWhole,
            QPoint(), QRegion(), QRegion(), QImage::Format_RGB32),
        row(
            "SixThousandImages", [] { return randomPile(6000, QSize(200, 150), 24, 6); }, kWhole)),
    platform::testing::caseName);

// Every source pixel of every alpha over opaque and translucent destinations, against Qt's own blend.
TEST(SpanFill, BlendRoundsAsQtDoes) {
    QImage sources(256, 256, QImage::Format_ARGB32_Premultiplied);
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int value = 0; value < 256; ++value) {
            // The row is the alpha and the column scales red, with no part above alpha. Alpha 100
            // and value 200 give red 78, green 22 and blue 546 % 101 = 41.
            const int c = value * alpha / 255;
            sources.setPixel(value, alpha, qRgba(c, alpha - c, (c * 7) % (alpha + 1), alpha));
        }
    for (int d = 0; d < 256; ++d) {
        QImage destination(256, 256, QImage::Format_ARGB32_Premultiplied);
        // Even d gives an opaque destination, odd d one with alpha d. So d = 100 fills with (100,
        // 155, 20) at alpha 255, and d = 101 with (40, 60, 13) at alpha 101, already
        // premultiplied.
        const int da = d % 2 == 0 ? 255 : d;
        destination.fill(qRgba(d * da / 255, (255 - d) * da / 255, (d * 13 % 256) * da / 255, da));
        QImage expected = destination;
        {
            // The inner scope ends the painter before the pixels are read. Painting detaches
            // expected from destination, which keeps the untouched pixels for the blend below.
            QPainter painter(&expected);
            painter.drawImage(0, 0, sources);
        }
        for (int y = 0; y < 256; ++y) {
            const auto* source = reinterpret_cast<const QRgb*>(sources.constScanLine(y));
            const auto* under = reinterpret_cast<const QRgb*>(destination.constScanLine(y));
            const auto* want = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(SpanFill::blend(source[x], under[x]), want[x])
                    << std::hex << "source " << source[x] << " over " << under[x];
        }
    }
}

// One flag serves two checks: writesExactly must return it, and begin must accept or refuse the
// same painter accordingly.
struct PainterCase : platform::testing::NamedCase {
    std::function<void(QPainter&)> set;
    QImage::Format format;
    bool exact;
};

using SpanFillPainterTest = testing::TestWithParam<PainterCase>;

TEST_P(SpanFillPainterTest, WritesOnlyWherePixelsMatchDrawing) {
    const PainterCase& c = GetParam();
    QImage device(40, 40, c.format);
    device.fill(Qt::white);
    QPainter painter(&device);
    c.set(painter);
    EXPECT_EQ(SpanFill::writesExactly(painter), c.exact);
    SpanFill fill;
    // Only the decision is tested, so nothing is added or finished.
    EXPECT_EQ(fill.begin(painter, QRect(0, 0, 40, 40)), c.exact);
}

// Each refused case departs from plain drawing in one way. Half a pixel falls between device
// pixels, scaling by 2 spreads one image pixel over four, opacity changes the alpha, and Source
// replaces pixels where the default mode blends. The last two leave the painter alone and change
// only the device's format.
INSTANTIATE_TEST_SUITE_P(
    Table, SpanFillPainterTest,
    testing::Values(
        PainterCase{{"Untransformed"}, [](QPainter&) {}, QImage::Format_ARGB32_Premultiplied, true},
        PainterCase{
            {"WholePixelTranslation"}, [](QPainter& p) { p.translate(3, -7); }, QImage::Format_RGB32, true},
        PainterCase{
            {"HalfPixelTranslation"}, [](QPainter& p) { p.translate(0.5, 0); }, QImage::Format_RGB32, false},
        PainterCase{{"Scaled"}, [](QPainter& p) { p.scale(2, 2); }, QImage::Format_RGB32, false},
        PainterCase{{"HalfOpaque"}, [](QPainter& p) { p.setOpacity(0.5); }, QImage::Format_RGB32, false},
        PainterCase{{"SourceComposition"},
                    [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Source); },
                    QImage::Format_RGB32,
                    false},
        PainterCase{{"SixteenBitPixels"}, [](QPainter&) {}, QImage::Format_RGB16, false},
        PainterCase{{"UnpremultipliedPixels"}, [](QPainter&) {}, QImage::Format_ARGB32, false}),
    platform::testing::caseName);

// A pixmap of the raster engine holds an image, which the fill writes as drawing would.
TEST(SpanFill, APixmapIsFilledAsItIsDrawn) {
    const QImage back = makeImage(Kind::Opaque, QSize(30, 20), 1);
    const QImage front = makeImage(Kind::Circle, QSize(20, 20), 2);
    QPixmap expected = QPixmap::fromImage(background(QSize(50, 40), QImage::Format_RGB32));
    // A copy of the same background, so any difference at the end comes from the drawing.
    QPixmap actual = expected.copy();
    {
        QPainter painter(&expected);
        painter.drawImage(5, 5, back);
        painter.drawImage(15, 10, front);
    }
    {
        QPainter painter(&actual);
        SpanFill fill;
        // The skip returns from the test, so nothing is added to a fill that did not begin.
        if (!fill.begin(painter, QRect(0, 0, 50, 40)))
            GTEST_SKIP() << "this platform's pixmaps are not raster images";
        // The reverse of the painter's order above. The images overlap in columns 15 to 34 and
        // rows 10 to 24, where a wrong order would show.
        fill.add(front, QPoint(15, 10));
        fill.add(back, QPoint(5, 5));
        fill.finish();
    }
    EXPECT_EQ(actual.toImage(), expected.toImage());
}

// A restart starts a pile over what the painter drew meanwhile: the images of the first pile stay
// behind it, and those of the second pile in front of it.
TEST(SpanFill, ARestartPilesOverWhatWasDrawnBetween) {
    // All three images cover the square from 30 to 59, so the order of the layers shows there.
    const QImage back = makeImage(Kind::Opaque, QSize(50, 50), 1);
    const QImage between = makeImage(Kind::Circle, QSize(40, 40), 2);
    const QImage front = makeImage(Kind::Noise, QSize(30, 30), 3);
    QImage expected = background(QSize(100, 100), QImage::Format_ARGB32_Premultiplied);
    QImage actual = expected;
    {
        QPainter painter(&expected);
        painter.drawImage(10, 10, back);
        painter.drawImage(20, 20, between);
        painter.drawImage(30, 30, front);
    }
    QPainter painter(&actual);
    SpanFill fill;
    ASSERT_TRUE(fill.begin(painter, QRect(0, 0, 100, 100)));
    fill.add(back, QPoint(10, 10));
    // The first pile has to be finished before the painter draws, so that the middle image lands
    // on top of it.
    fill.finish();
    // The fill goes on with the same painter and area, without a second begin.
    fill.restart();
    painter.drawImage(20, 20, between);
    fill.add(front, QPoint(30, 30));
    fill.finish();
    // This painter lives in the test's own scope, so it is ended by hand before the image is
    // compared.
    painter.end();
    EXPECT_EQ(actual, expected);
}

} // namespace
