// Real house glyphs piled in a picture box, as the map and the magnifier hold them: the layer the box
// fills from the glyphs' images, front to back, against the same glyphs drawn one by one, back to front.
#include "glyph/housesymbolfactory.h"
#include "glyph/housesymbolids.h"
#include "glyph/housesymbolref.h"
#include "platform/com/componentloader.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/windowlesssite.h"
#include "platform/runtime/tests/namedcase.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace platform::com;
using brellix::glyph::HouseSymbolRef;
using platform::controls::PictureBox;
using platform::controls::ScaleMode;
using platform::controls::WindowlessSite;
namespace ids = brellix::glyph;

struct PileCase : platform::testing::NamedCase {
    int count;
    QSize box;       // each glyph's box at level 1
    int spread;      // how far past the box's client area the glyphs reach, in pixels
    int hiddenEvery; // every n-th glyph hidden; 0: none
    int level;       // 1 the map, 2 the magnifier's enlargement
    QPoint shift;    // the magnifier's shift of the whole run, in pixels
};

// A map of distinct pixels, so that a glyph pixel written in the wrong place shows.
QImage mapPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 3) & 255, (y * 7) & 255, 128 + ((x ^ y) & 127)));
    return image;
}

std::unique_ptr<PictureBox> mapBox(const QImage& picture) {
    auto box = std::make_unique<PictureBox>();
    box->setScaleMode(ScaleMode::Pixels);
    box->resize(picture.size() + QSize(2 * PictureBox::kBorderWidth, 2 * PictureBox::kBorderWidth));
    box->setPicture(picture);
    return box;
}

QImage rendered(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

class GlyphPileTest : public testing::TestWithParam<PileCase> {
protected:
    static void SetUpTestSuite() {
        sRegistryHome = std::make_unique<QTemporaryDir>();
        setenv("XDG_DATA_HOME", sRegistryHome->path().toLocal8Bit().constData(), 1);
        ASSERT_EQ(loadComponent(TALLOWMARK_FILE).registerServer(), HResult::Ok);
    }
    static void TearDownTestSuite() {
        loadComponent(TALLOWMARK_FILE).unregisterServer();
        sRegistryHome.reset();
    }

private:
    static inline std::unique_ptr<QTemporaryDir> sRegistryHome;
};

TEST_P(GlyphPileTest, FilledLayerLooksAsGlyphsDrawnOneByOne) {
    const PileCase& c = GetParam();
    const QImage picture = mapPicture(QSize(300, 220));
    const std::unique_ptr<PictureBox> box = mapBox(picture);
    const ids::HouseSymbolFactory factory;
    std::mt19937 random(1994);
    const auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const double sizes[] = {0, 0.25, 0.5, 0.75, 1, 1.5};
    std::vector<WindowlessSite*> sites;
    for (int k = 0; k < c.count; ++k) {
        const ids::HouseSymbolInstance glyph = factory.create();
        const HouseSymbolRef ref(glyph.dispatch.get());
        ref.setSymbolType(std::int16_t(between(0, 2)));
        ref.setPriceLevel(std::int16_t(between(0, 3)));
        ref.setSymbolSize(sizes[between(0, 5)]);
        const QPoint at(between(-c.spread, picture.width() + c.spread - c.box.width()),
                        between(-c.spread, picture.height() + c.spread - c.box.height()));
        const QRectF extent(QPointF(at * c.level), QSizeF(c.box * c.level));
        WindowlessSite* site = box->addSite(glyph.control.get(), glyph.dispatch.get(), extent);
        if (c.hiddenEvery != 0 && k % c.hiddenEvery == 0)
            site->setVisible(false);
        sites.push_back(site);
    }
    if (!sites.empty() && !c.shift.isNull())
        sites.front()->table().moveRunBy(sites.front()->id(), sites.size(), c.shift.x(), c.shift.y());

    const std::unique_ptr<PictureBox> bare = mapBox(picture);
    QImage expected = rendered(*bare);
    {
        QPainter painter(&expected);
        painter.setClipRect(box->clientRect());
        for (WindowlessSite* site : box->sites().backToFront())
            if (site->isVisible())
                site->control()->draw(painter, QRectF(site->pixelRect()));
    }
    const QImage actual = rendered(*box);
    ASSERT_EQ(actual.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y) && differing++ < 5)
                ADD_FAILURE() << "at " << x << ", " << y << std::hex << ": " << actual.pixel(x, y)
                              << " instead of " << expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
    const bool anyShown = c.count > (c.hiddenEvery == 1 ? c.count : 0);
    EXPECT_EQ(expected != rendered(*bare), anyShown) << "the glyphs show where any is visible";
    // A second paint with nothing changed comes from the box's kept picture: the same pixels.
    EXPECT_EQ(rendered(*box), actual);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GlyphPileTest,
    testing::Values(PileCase{{"NoGlyph"}, 0, {33, 41}, 0, 0, 1, {}},
                    PileCase{{"OneGlyph"}, 1, {33, 41}, 0, 0, 1, {}},
                    PileCase{{"Overlapping"}, 300, {33, 41}, 0, 0, 1, {}},
                    PileCase{{"PastTheMapsEdges"}, 200, {33, 41}, 30, 0, 1, {}},
                    PileCase{{"SomeHidden"}, 300, {33, 41}, 10, 3, 1, {}},
                    PileCase{{"AllHidden"}, 50, {33, 41}, 0, 1, 1, {}},
                    PileCase{{"MagnifierLevelAndShift"}, 400, {17, 21}, 20, 5, 2, {-233, -171}},
                    PileCase{{"SixThousand"}, 6000, {17, 21}, 10, 4, 1, {}}),
    platform::testing::caseName);

} // namespace
