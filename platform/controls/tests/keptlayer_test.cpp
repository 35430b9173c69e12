/*
 * Checks that a picture box copying its kept layer shows the same pixels as one that draws
 * everything. makeScene builds the same scene from the same numbers at each call, so a test can
 * paint one scene several times and compare it with another painted for the first time.
 * QWidget::render drives the paints, and the glyphs' draw counters tell a copied paint from a
 * drawn one. The order of paints matters: the second unchanged paint makes the layer and the third
 * is the first to copy it.
 */
#include "platform/controls/image.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/sitearray.h"
#include "platform/controls/tests/gradientpicture.h"
#include "platform/controls/tests/testglyph.h"
#include "platform/controls/windowlesssite.h"
#include "platform/runtime/tests/namedcase.h"
#include "platform/runtime/tests/qtprinters.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace platform::controls;

namespace {

constexpr int kGlyphs = 24;

// A map in small: a picture box with a picture smaller than its client area, a stretched image on it,
// an array of glyphs (every third one translucent, some reaching past the edges) and an opaque child
// box over part of it, as the magnifier lies over the map.
struct Scene {
    // Declared before glyphs, so it is destroyed after it: the array goes while the box that holds
    // its sites still exists.
    std::unique_ptr<PictureBox> box;
    Image* image = nullptr;
    PictureBox* child = nullptr;
    std::unique_ptr<SiteArray> glyphs;
    // The glyphs in the order they were made, element 0 first; the array's factory adds to it later too.
    std::shared_ptr<std::vector<TestGlyph*>> controls = std::make_shared<std::vector<TestGlyph*>>();

    // The index is the place in creation order, which equals the array index because elements are
    // loaded in ascending order without gaps.
    TestGlyph& glyph(int index) const { return *(*controls)[std::size_t(index)]; }
    // The vector holds plain pointers and no references, so each glyph in it must still be alive
    // here; the tests take the total before a change that may unload one.
    int draws() const {
        int draws = 0;
        for (const TestGlyph* control : *controls)
            draws += control->draws;
        return draws;
    }
};

// 47 and 360 share no factor, so hues do not repeat among the glyphs: k = 3 gives hue 141 with
// alpha 140, k = 8 gives 376 % 360 = 16, opaque.
QColor glyphColor(int k) {
    return QColor::fromHsv((k * 47) % 360, 200, 230, k % 3 == 0 ? 140 : 255);
}

Scene makeScene() {
    Scene scene;
    scene.box = std::make_unique<PictureBox>();
    PictureBox& box = *scene.box;
    box.setScaleMode(ScaleMode::Pixels);
    box.resize(130, 100);
    box.setBackColor(QColor(240, 235, 200));
    box.setPicture(gradientPicture(100, 80));
    scene.image = new Image(&box);
    scene.image->setPicture(gradientPicture(6, 5));
    scene.image->setStretch(true);
    scene.image->setExtent(60, 10, 30, 25);
    scene.child = new PictureBox(&box);
    scene.child->setScaleMode(ScaleMode::Pixels);
    scene.child->setExtent(20, 50, 40, 30);
    scene.child->setBackColor(Qt::darkBlue);
    // The factory holds its own share of the vector, because it outlives this function and runs
    // again when a test loads another element. The colour is taken before push_back, while the
    // size still equals the new element's index.
    const auto newGlyph = [controls = scene.controls] {
        auto* glyph = new TestGlyph(glyphColor(int(controls->size())));
        controls->push_back(glyph);
        // The same pointer fills both members of the returned instance, so one more reference is
        // taken before it is handed over.
        glyph->addRef();
        return platform::controls::WindowlessInstance{glyph, glyph};
    };
    // Element 0 is made by hand, since the array is built around an existing site. It must enter
    // the vector before any load, so that load(1) finds size 1 and takes colour 1.
    auto* first = new TestGlyph(glyphColor(0));
    scene.controls->push_back(first);
    scene.glyphs =
        std::make_unique<SiteArray>("glyph", box.addSite(first, first, QRectF(0, 0, 12, 9)), newGlyph);
    first->release();
    for (int i = 1; i < kGlyphs; ++i)
        scene.glyphs->load(i);
    for (int i = 0; i < kGlyphs; ++i) {
        WindowlessSite& site = (*scene.glyphs)(i);
        // Left runs from -10 to 129 and top from -8 to 101: element 4 gets 148 % 140 - 10 = -2 and
        // 92 - 8 = 84, so it crosses the left edge.
        site.moveTo(float((i * 37) % 140 - 10), float((i * 23) % 110 - 8));
        // Elements 6, 13 and 20 start hidden, which gives the GlyphShown case one to show.
        site.setVisible(i % 7 != 6);
    }
    return scene;
}

// The box rendered the way a window's paint reaches it: onto a raster image through the widget tree.
QImage rendered(QWidget& widget, QImage::Format format = QImage::Format_ARGB32_Premultiplied,
                QPoint offset = {}) {
    QImage image(widget.size() + QSize(offset.x(), offset.y()), format);
    // A new QImage has undefined contents; the fill gives pixels the widget leaves alone one fixed
    // value, so whole images can be compared.
    image.fill(Qt::red);
    widget.render(&image, offset);
    return image;
}

// The box rendered through a painter that transform sets up, onto an image of the size given.
template <class Transform> QImage renderedThrough(QWidget& widget, QSize size, Transform transform) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    QPainter painter(&image);
    transform(painter);
    widget.render(&painter);
    return image;
}

TEST(KeptLayer, ABoxThatDidNotChangeIsCopiedNotDrawnAgain) {
    Scene scene = makeScene();
    const QImage first = rendered(*scene.box);
    const int drawsFirst = scene.draws();
    // The first paint after a change draws in place; the second, with nothing changed, makes the layer.
    EXPECT_EQ(rendered(*scene.box), first);
    const int drawsLayer = scene.draws();
    EXPECT_GT(drawsLayer, drawsFirst);
    EXPECT_EQ(rendered(*scene.box), first);
    EXPECT_EQ(scene.draws(), drawsLayer) << "the third paint copies the layer";
}

TEST(KeptLayer, PaintsWhatItDoesNotHoldYetWhenMoreIsExposed) {
    Scene kept = makeScene();
    Scene fresh = makeScene();
    const QRegion part(15, 20, 40, 30);
    // Repeating the paint on the part alone lets the box keep a layer from it; these images are
    // thrown away, and only the full render afterwards is compared.
    for (int paint = 0; paint < 3; ++paint) {
        QImage image(kept.box->size(), QImage::Format_ARGB32_Premultiplied);
        kept.box->render(&image, {}, part);
    }
    EXPECT_EQ(rendered(*kept.box), rendered(*fresh.box));
}

struct LayerCase : platform::testing::NamedCase {
    std::function<void(Scene&)> change;
};

using KeptLayerChange = testing::TestWithParam<LayerCase>;

// A box that kept its layer and then changed shows, paint after paint, what a box built the same way
// and changed before its first paint shows.
TEST_P(KeptLayerChange, ShowsWhatAFreshPaintShows) {
    Scene kept = makeScene();
    rendered(*kept.box);
    rendered(*kept.box);
    const int drawsBefore = kept.draws();
    rendered(*kept.box);
    ASSERT_EQ(kept.draws(), drawsBefore) << "the layer is in use before the change";

    Scene fresh = makeScene();
    GetParam().change(kept);
    GetParam().change(fresh);
    const QImage expected = rendered(*fresh.box);
    // A change that altered no pixel would pass even with a stale layer, so the result has to
    // differ from an unchanged scene.
    EXPECT_NE(expected, rendered(*makeScene().box)) << "the change shows";
    // Three paints, because the first one after the change, the one that makes a new layer and the
    // one that copies it could each go wrong on their own.
    for (int paint = 1; paint <= 3; ++paint)
        EXPECT_EQ(rendered(*kept.box), expected) << "paint " << paint << " after the change";
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeptLayerChange,
    testing::Values(
        LayerCase{"GlyphHidden", [](Scene& s) { (*s.glyphs)(5).setVisible(false); }},
        LayerCase{"GlyphShown", [](Scene& s) { (*s.glyphs)(6).setVisible(true); }},
        LayerCase{"GlyphsHiddenAsARun",
                  [](Scene& s) {
                      // Flags for elements 2 to 7: 2, 4, 5 and 7 end up hidden, 3 stays visible,
                      // and 6, hidden at the start, is shown.
                      const std::vector<std::uint8_t> visible{0, 1, 0, 0, 1, 0};
                      s.glyphs->setVisibleRun(2, visible);
                  }},
        LayerCase{"GlyphMoved", [](Scene& s) { (*s.glyphs)(7).moveTo(41, 33); }},
        LayerCase{"GlyphResized", [](Scene& s) { (*s.glyphs)(3).setExtentWidth(30); }},
        LayerCase{"GlyphLookChanged", [](Scene& s) { s.glyph(9).setColor(Qt::black); }},
        LayerCase{"GlyphBroughtToFront", [](Scene& s) { (*s.glyphs)(2).bringToFront(); }},
        LayerCase{"GlyphUnloaded", [](Scene& s) { s.glyphs->unload(11); }},
        LayerCase{"GlyphLoaded",
                  [](Scene& s) {
                      // Index 24 makes the factory run after makeScene has returned; the new glyph
                      // gets hue 1128 % 360 = 48 and, as 24 % 3 is 0, the translucent alpha.
                      WindowlessSite& site = s.glyphs->load(kGlyphs);
                      site.moveTo(70, 40);
                      site.setVisible(true);
                  }},
        LayerCase{"GlyphsDraggedAsOneRun", [](Scene& s) { s.glyphs->moveBy(1, kGlyphs - 1, 6, -4); }},
        LayerCase{"GlyphsDraggedByPartOfAPixel",
                  [](Scene& s) { s.glyphs->moveBy(1, kGlyphs - 1, 2.5, 0.25); }},
        LayerCase{"PictureReplaced", [](Scene& s) { s.box->setPicture(gradientPicture(60, 90)); }},
        LayerCase{"PictureRemoved", [](Scene& s) { s.box->setPicture(QImage()); }},
        LayerCase{"BackColorChanged", [](Scene& s) { s.box->setBackColor(Qt::green); }},
        LayerCase{"BackColorTranslucent", [](Scene& s) { s.box->setBackColor(QColor(0, 0, 255, 100)); }},
        LayerCase{"BoxResized", [](Scene& s) { s.box->resize(110, 120); }},
        LayerCase{"BorderRemoved", [](Scene& s) { s.box->setBorderStyle(PictureBox::BorderStyle::None); }},
        LayerCase{"ImageMoved", [](Scene& s) { s.image->setLeft(-5); }},
        LayerCase{"ImageStretched", [](Scene& s) { s.image->setExtentWidth(90); }},
        LayerCase{"ImageHidden", [](Scene& s) { s.image->setVisible(false); }},
        LayerCase{"ChildMoved", [](Scene& s) { s.child->setLeft(70); }},
        LayerCase{"ChildHidden", [](Scene& s) { s.child->hide(); }}),
    platform::testing::caseName);

struct TargetCase : platform::testing::NamedCase {
    std::function<QImage(QWidget&)> render;
};

using KeptLayerTarget = testing::TestWithParam<TargetCase>;

// Wherever the box is painted, a kept layer gives the pixels a fresh paint gives, or is not used.
TEST_P(KeptLayerTarget, CopiesTheSamePixels) {
    Scene kept = makeScene();
    Scene fresh = makeScene();
    const QImage expected = GetParam().render(*fresh.box);
    for (int paint = 1; paint <= 3; ++paint)
        EXPECT_EQ(GetParam().render(*kept.box), expected) << "paint " << paint;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeptLayerTarget,
    testing::Values(
        TargetCase{"PremultipliedImage", [](QWidget& w) { return rendered(w); }},
        TargetCase{"OpaqueImage", [](QWidget& w) { return rendered(w, QImage::Format_RGB32); }},
        TargetCase{"SixteenBitImage", [](QWidget& w) { return rendered(w, QImage::Format_RGB16); }},
        TargetCase{"MovedByWholePixels",
                   [](QWidget& w) { return rendered(w, QImage::Format_ARGB32_Premultiplied, QPoint(7, 3)); }},
        TargetCase{"ScaledPainter",
                   [](QWidget& w) {
                       return renderedThrough(w, w.size() * 2, [](QPainter& p) { p.scale(2, 2); });
                   }},
        TargetCase{"MovedByPartOfAPixel",
                   [](QWidget& w) {
                       return renderedThrough(w, w.size() + QSize(2, 2), [](QPainter& p) { p.translate(0.5, 0.5); });
                   }},
        TargetCase{"PartExposed",
                   [](QWidget& w) {
                       QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
                       image.fill(Qt::red);
                       // Two separate rectangles; the red around them is compared too, so painting
                       // outside the exposed region would fail.
                       w.render(&image, {}, QRegion(10, 12, 50, 40) + QRegion(70, 60, 30, 30));
                       return image;
                   }}),
    platform::testing::caseName);

} // namespace
