/*
 * Checks that ImageBlit writes exactly the pixels QPainter would, or declines and writes nothing.
 * Piles of generated images are drawn once by the painter and once by the blit onto equal
 * backgrounds, under translations, clips and two target formats, and the results are compared
 * whole. Other tests run through the alpha arithmetic exhaustively, and try painter states and
 * images that must be refused. The last one fills a PictureBox with glyphs and compares the
 * container copying their images with the glyphs drawing themselves.
 */
#include "platform/com/comobject.h"
#include "platform/controls/imageblit.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/windowlesssite.h"
#include "platform/runtime/tests/namedcase.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

using platform::controls::ImageBlit;
using platform::controls::PictureBox;
using platform::controls::WindowlessSite;

namespace {

// Opaque: an outlined rectangle without alpha, as the house and condo glyphs are. Circle: an
// anti-aliased disc with transparent corners, as the mobile home's. Noise: premultiplied pixels of
// every alpha. Holes: opaque runs between translucent and transparent pixels in every row.
enum class Kind { Opaque, Circle, Noise, Holes };

// The same kind, size and seed give the same image again. The comparisons rely on this, because
// the painter's run and the blit's run each make their own images.
QImage makeImage(Kind kind, QSize size, unsigned seed) {
    std::mt19937 random(seed);
    const auto byte = [&random] { return int(random() % 256); };
    if (kind == Kind::Opaque) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0, 0, 0));
        QPainter painter(&image);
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
        // Half a pixel of inset on each side keeps the one pixel wide outline within the image: at
        // width 29 the ellipse runs from 0.5 to 28.5 and its outline from 0 to 29.
        painter.drawEllipse(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0));
        return image;
    }
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // In Holes the sum x + y decides: remainder 0 is transparent, 1 keeps the random
            // alpha, and 2 to 4 are opaque. That makes opaque runs of three, moved by one pixel
            // from row to row.
            int alpha = byte();
            if (kind == Kind::Holes)
                alpha = (x + y) % 5 == 0 ? 0 : (x + y) % 5 == 1 ? alpha : 255;
            // No channel may exceed alpha in a premultiplied pixel, so the value is drawn from 0
            // to alpha. With alpha 128 the remainder by 129 gives 0 to 128.
            const auto part = [&] { return alpha == 0 ? 0 : int(random() % unsigned(alpha + 1)); };
            image.setPixel(x, y, qRgba(part(), part(), part(), alpha));
        }
    return image;
}

// Distinct opaque pixels, so that a pixel written where it should not be shows.
QImage background(QSize size, QImage::Format format) {
    // 7 and 5 are odd, so x * 7 and y * 5 do not repeat modulo 256 before 256 columns or rows. In
    // a 32-bit format each position therefore has its own red and green pair.
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x ^ y) & 255));
    return image;
}

struct Placed {
    Kind kind;
    QRect rect; // where the image lands, in the painter's pixels
};

// One pile of images with the painter state it is drawn under. The clip is in the painter's
// translated coordinates, the system clip in pixels of the device.
struct BlitCase : platform::testing::NamedCase {
    std::vector<Placed> images; // back to front
    QPoint translation = {};
    QRegion clip = {};       // none when empty
    QRegion systemClip = {}; // none when empty
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
};

// What drawing each image with the painter gives, and what the blit gives.
QImage drawnBy(const BlitCase& c, bool blit) {
    QImage device = background(QSize(160, 120), c.format);
    // The system clip belongs to the paint engine, not to the painter, and is in place before the
    // painter begins on the device.
    if (!c.systemClip.isEmpty())
        device.paintEngine()->setSystemClip(c.systemClip);
    QPainter painter(&device);
    // Translating before the clip is set moves the clip too: with translation (3, 4) a clip from
    // (5, 5) starts at device pixel (8, 9).
    painter.translate(c.translation);
    if (!c.clip.isEmpty())
        painter.setClipRegion(c.clip);
    ImageBlit blitter;
    if (blit) {
        // begin() comes after the translation and the clips, because it is the painter's state at
        // that point that the blit accepts or refuses.
        EXPECT_TRUE(blitter.begin(painter));
    }
    unsigned seed = 1;
    for (const Placed& placed : c.images) {
        // The seed follows the position in the pile, so the n-th image is the same in both runs
        // while neighbours of one kind still differ.
        const QImage image = makeImage(placed.kind, placed.rect.size(), seed++);
        if (blit) {
            EXPECT_TRUE(blitter.draw(image, placed.rect.topLeft()));
        } else {
            painter.drawImage(placed.rect.topLeft(), image);
        }
    }
    // Ends the painting before the image is handed to the caller.
    painter.end();
    return device;
}

// Positions run past the 160 x 120 device on every side. An image at x -40 is at most 40 wide and
// so ends at -1, wholly outside; others cross an edge or lie inside.
std::vector<Placed> randomImages(int count, unsigned seed) {
    std::mt19937 random(seed);
    const auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<Placed> images;
    for (int k = 0; k < count; ++k)
        images.push_back({Kind(between(0, 3)), QRect(QPoint(between(-40, 170), between(-40, 130)),
                                                     QSize(between(1, 40), between(1, 40)))});
    return images;
}

class ImageBlitTest : public testing::TestWithParam<BlitCase> {};

TEST_P(ImageBlitTest, GivesThePaintersPixels) {
    EXPECT_EQ(drawnBy(GetParam(), true), drawnBy(GetParam(), false));
}

// All five rectangles share a common area, around (46, 32) for example, so a wrong order or a
// wrong blend in one layer carries through to the result.
const std::vector<Placed> kOverlapping{{Kind::Noise, {10, 10, 40, 30}},
                                       {Kind::Opaque, {30, 20, 33, 41}},
                                       {Kind::Circle, {40, 15, 29, 29}},
                                       {Kind::Holes, {20, 25, 37, 20}},
                                       {Kind::Circle, {45, 30, 17, 23}}};

INSTANTIATE_TEST_SUITE_P(
    Piles, ImageBlitTest,
    testing::Values(
        BlitCase{{"OpaqueInside"}, {{Kind::Opaque, {20, 30, 33, 41}}}},
        BlitCase{{"CircleInside"}, {{Kind::Circle, {20, 30, 29, 31}}}},
        BlitCase{{"NoiseInside"}, {{Kind::Noise, {20, 30, 40, 40}}}},
        BlitCase{{"HolesInside"}, {{Kind::Holes, {5, 6, 37, 20}}}},
        BlitCase{{"OnePixel"}, {{Kind::Noise, {0, 0, 1, 1}}, {Kind::Opaque, {159, 119, 1, 1}}}},
        BlitCase{{"PastEveryEdge"},
                 {{Kind::Circle, {-10, 50, 30, 30}},
                  {Kind::Noise, {140, 50, 40, 30}},
                  {Kind::Opaque, {60, -12, 30, 30}},
                  {Kind::Holes, {60, 100, 30, 35}},
                  {Kind::Noise, {-200, -200, 20, 20}}}},
        BlitCase{{"Overlapping"}, kOverlapping},
        BlitCase{{"OntoOpaqueRgb"}, kOverlapping, {}, {}, {}, QImage::Format_RGB32},
        BlitCase{{"Translated"}, kOverlapping, QPoint(37, -9)},
        BlitCase{{"ClipRectangle"}, kOverlapping, {}, QRegion(25, 18, 30, 22)},
        BlitCase{
            {"ClipWithHole"}, kOverlapping, QPoint(3, 4), QRegion(5, 5, 100, 80) - QRegion(32, 24, 15, 12)},
        BlitCase{
            {"SystemClipWithHole"}, kOverlapping, {}, {}, QRegion(0, 0, 160, 120) - QRegion(36, 20, 20, 30)},
        BlitCase{{"BothClips"},
                 kOverlapping,
                 QPoint(-2, 6),
                 QRegion(0, 10, 90, 60),
                 QRegion(20, 0, 140, 120) - QRegion(40, 30, 8, 8)},
        BlitCase{{"ManyRandom"}, randomImages(300, 7)},
        BlitCase{{"ManyRandomOntoRgbClipped"},
                 randomImages(300, 11),
                 QPoint(5, 5),
                 QRegion(10, 10, 120, 90) - QRegion(60, 40, 10, 10),
                 {},
                 QImage::Format_RGB32}),
    platform::testing::caseName);

// Every premultiplied source pixel (each alpha with each value up to it) over every destination
// value, as Qt's raster engine blends it.
TEST(ImageBlit, BlendsEveryAlphaOverEveryValueAsQtDoes) {
    // Alpha a allows a + 1 values, which makes 256 x 257 / 2 = 32896 pairs. Each pair gets one row
    // of the images, and the 256 columns give the destination values.
    std::vector<std::pair<int, int>> sources;
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int value = 0; value <= alpha; ++value)
            sources.emplace_back(alpha, value);
    QImage source(256, int(sources.size()), QImage::Format_ARGB32_Premultiplied);
    QImage target(source.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y) {
        const auto [alpha, value] = sources[std::size_t(y)];
        for (int x = 0; x < 256; ++x) {
            // The other channels at other values of the same alpha, so that each meets other values.
            source.setPixel(x, y, qRgba(value, (value * 7 + x) % (alpha + 1), alpha - value, alpha));
            // Red is x and green is 255 - x, so a single row already meets every destination value
            // in both channels.
            target.setPixel(x, y, qRgb(x, 255 - x, (x * 3 + y) & 255));
        }
    }
    QImage byQt = target;
    // The temporary painter is destroyed at the end of this statement, so the painting is finished
    // before the image is read.
    QPainter(&byQt).drawImage(0, 0, source);
    QImage blitted = target;
    {
        // The inner block ends the painter before the pixels of blitted are compared.
        QPainter painter(&blitted);
        ImageBlit blit;
        ASSERT_TRUE(blit.begin(painter));
        ASSERT_TRUE(blit.draw(source, QPoint(0, 0)));
    }
    // Comparing pixel by pixel stops at the first mismatch and names the source and destination
    // that caused it, which a comparison of whole images would not. The untouched target supplies
    // the old value.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(blitted.pixel(x, y), byQt.pixel(x, y))
                << "source " << std::hex << source.pixel(x, y) << " over " << target.pixel(x, y);
}

// A painter state, or a target format, that the blit has to turn down. The cases about the format
// leave the painter as it is.
struct RefusedCase : platform::testing::NamedCase {
    std::function<void(QPainter&)> set;
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
};

class ImageBlitRefusesTest : public testing::TestWithParam<RefusedCase> {};

// Where the painter's own pixels could differ, the blit is not ready and writes nothing.
TEST_P(ImageBlitRefusesTest, LeavesItToThePainter) {
    QImage device = background(QSize(40, 30), GetParam().format);
    const QImage before = device;
    QPainter painter(&device);
    GetParam().set(painter);
    ImageBlit blit;
    EXPECT_FALSE(blit.begin(painter));
    // draw() is called in spite of the failed begin(): it too has to return false and leave the
    // device alone, so that a caller can fall back to the painter for each image.
    EXPECT_FALSE(blit.draw(makeImage(Kind::Opaque, QSize(10, 10), 1), QPoint(2, 2)));
    painter.end();
    EXPECT_EQ(device, before);
}

INSTANTIATE_TEST_SUITE_P(
    States, ImageBlitRefusesTest,
    testing::Values(RefusedCase{{"Scaled"}, [](QPainter& p) { p.scale(2, 2); }},
                    RefusedCase{{"PartOfAPixel"}, [](QPainter& p) { p.translate(0.5, 0); }},
                    RefusedCase{{"Rotated"}, [](QPainter& p) { p.rotate(90); }},
                    RefusedCase{{"Translucent"}, [](QPainter& p) { p.setOpacity(0.5); }},
                    RefusedCase{
                        {"AnotherComposition"},
                        [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
                    RefusedCase{{"ManyClipRects"},
                                [](QPainter& p) {
                                    // Twenty single pixels at (0, 0), (2, 1) up to (38, 19). No
                                    // two touch, so the region cannot join them and keeps twenty
                                    // rectangles.
                                    QRegion region;
                                    for (int k = 0; k < 20; ++k)
                                        region += QRect(k * 2, k, 1, 1);
                                    p.setClipRegion(region);
                                }},
                    RefusedCase{{"UnpremultipliedTarget"}, [](QPainter&) {}, QImage::Format_ARGB32},
                    RefusedCase{{"SixteenBitTarget"}, [](QPainter&) {}, QImage::Format_RGB16}),
    platform::testing::caseName);

// An image the blit would not give Qt's pixels for is handed back to the painter.
TEST(ImageBlit, RefusesImagesItCannotCopyExactly) {
    QImage device = background(QSize(40, 30), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&device);
    ImageBlit blit;
    ASSERT_TRUE(blit.begin(painter));
    QImage colourWithoutAlpha(4, 4, QImage::Format_ARGB32_Premultiplied);
    colourWithoutAlpha.fill(Qt::transparent);
    // Alpha 0 with colour left in it. Source-over adds the source channels to the destination, so
    // this pixel would change what is below although it counts as transparent.
    colourWithoutAlpha.setPixel(1, 1, 0x00102030);
    QImage valueOverAlpha(4, 4, QImage::Format_ARGB32_Premultiplied);
    valueOverAlpha.fill(Qt::transparent);
    // Red 255 over alpha 128 breaks the premultiplied rule, and adding it to the destination could
    // go past 255.
    valueOverAlpha.setPixel(2, 1, 0x80ff0000);
    // Every pixel here is opaque and would look the same premultiplied; the format alone is the
    // ground for refusing it.
    QImage unpremultiplied(4, 4, QImage::Format_ARGB32);
    unpremultiplied.fill(Qt::red);
    // Copying an image while a painter is active on it makes a deep copy, so before does not
    // follow later drawing.
    const QImage before = device;
    EXPECT_FALSE(blit.draw(colourWithoutAlpha, QPoint(1, 1)));
    EXPECT_FALSE(blit.draw(valueOverAlpha, QPoint(1, 1)));
    EXPECT_FALSE(blit.draw(unpremultiplied, QPoint(1, 1)));
    EXPECT_EQ(device, before);
    // A valid image after them is taken.
    EXPECT_TRUE(blit.draw(makeImage(Kind::Circle, QSize(9, 9), 3), QPoint(1, 1)));
    // Shows that the accepted draw really wrote something, and that the refusals before it did not
    // end the blit.
    EXPECT_NE(device, before);
}

// A glyph that draws one image and, when it hands it, lets its container copy it.
class ImageGlyph final : public platform::com::ComObjectBase<false, platform::com::IWindowlessControl,
                                                             platform::com::IWindowlessCoverage> {
public:
    ImageGlyph(QImage image, const bool* hands, int* draws)
        : mImage(std::move(image))
        , mHands(hands)
        , mDraws(draws) {
        addRef(); // the maker's reference, handed over to the site
    }

    void setSite(platform::com::IControlSite*) override {}
    void draw(QPainter& painter, const QRectF& bounds) override {
        ++*mDraws;
        // Uses the same rounded box and offset as paintedArea() and paintedImage(). If the three
        // disagreed, a copied glyph would land elsewhere than a drawn one.
        painter.drawImage(bounds.toRect().topLeft() + offsetIn(bounds.toRect().size()), mImage);
    }
    bool hitTest(const QPointF&, const QRectF&) override { return true; }
    void mousePress(int, int, const QPointF&) override {}
    // Both areas are relative to the corner of the box and may reach past it. Only an image
    // without an alpha channel counts as opaque; for the others the opaque area is empty.
    void paintedArea(QSize box, QRect& painted, QRect& opaque) override {
        painted = QRect(offsetIn(box), mImage.size());
        opaque = mImage.hasAlphaChannel() ? QRect() : painted;
    }
    const QImage* paintedImage(QSize box, QPoint& offset) override {
        offset = offsetIn(box);
        // Null asks the container to call draw() instead. Otherwise the pointer leads to the
        // glyph's own member and is good only as long as the glyph lives.
        return *mHands ? &mImage : nullptr;
    }

private:
    ~ImageGlyph() = default;
    // Centred on the box, past it where larger.
    QPoint offsetIn(QSize box) const {
        // Negative where the image is larger: a box 10 wide and an image 30 wide give -10.
        // Division truncates toward zero, so 10 and 13 give -1.
        return {(box.width() - mImage.width()) / 2, (box.height() - mImage.height()) / 2};
    }

    QImage mImage;
    // Points at the test's flag, so that one assignment there switches all glyphs between handing
    // over and drawing.
    const bool* mHands;
    int* mDraws;
};

// A picture box of glyphs copied by the container shows what it shows when each glyph draws itself:
// in a paint of the whole, in a part, and into an opaque image.
TEST(ImageBlit, ContainerCopiesWhatItsGlyphsWouldDraw) {
    PictureBox box;
    box.setScaleMode(platform::controls::ScaleMode::Pixels);
    box.resize(140, 110);
    bool hands = true;
    int draws = 0;
    std::mt19937 random(5);
    const auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int k = 0; k < 400; ++k) {
        // The image size is drawn separately from the size of the site, so many glyphs paint past
        // their own box and over their neighbours.
        const QSize size(between(3, 30), between(3, 30));
        auto* glyph = new ImageGlyph(makeImage(Kind(between(0, 3)), size, unsigned(k)), &hands, &draws);
        box.addSite(glyph, nullptr,
                    QRectF(between(-20, 140), between(-20, 110), between(1, 30), between(1, 30)));
        // Drops the reference taken in the constructor. The glyph goes on being painted, so from
        // here on the box has to hold its own.
        glyph->release();
    }
    const auto render = [&box](QImage::Format format, const QRegion& area) {
        QImage image(box.size(), format);
        // Pixels outside the painted area stay black in both renderings and compare equal.
        image.fill(Qt::black);
        box.render(&image, QPoint(), area);
        return image;
    };
    // An empty region makes render() paint the whole widget. The two rectangles of the last entry
    // overlap at a corner, so their union is no single rectangle.
    const std::vector<std::pair<QImage::Format, QRegion>> paints{
        {QImage::Format_ARGB32_Premultiplied, QRegion()},
        {QImage::Format_RGB32, QRegion()},
        {QImage::Format_ARGB32_Premultiplied, QRegion(20, 15, 60, 40) + QRegion(70, 50, 50, 40)}};
    // A change of the back colour makes the box draw in place rather than copy its kept picture.
    const auto repaint = [&box] {
        // Going through another colour makes the second call a real change even when the box is
        // white already, and both renderings still end on the same white.
        box.setBackColor(QColor(250, 250, 250));
        box.setBackColor(Qt::white);
    };
    for (const auto& [format, area] : paints) {
        hands = true;
        draws = 0;
        repaint();
        const QImage copied = render(format, area);
        // Saved before the second rendering, which goes on counting in the same variable.
        const int drawsWhileCopied = draws;
        hands = false;
        repaint();
        const QImage drawn = render(format, area);
        EXPECT_EQ(drawsWhileCopied, 0) << "every glyph that hands its image is copied";
        // Proves that the second rendering went through draw(); otherwise the comparison below
        // would set the copying path against itself.
        EXPECT_GT(draws, 0);
        EXPECT_EQ(copied, drawn) << "format " << int(format) << ", area of " << area.rectCount() << " parts";
    }
}

} // namespace
