// A picture box whose kept picture is current repaints only the pixels of the sites that changed,
// in the picture and on the screen, and still shows what a fresh paint shows.
#include "platform/com/comobject.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/tests/gradientpicture.h"
#include "platform/controls/windowlesssite.h"
#include "platform/runtime/tests/namedcase.h"
#include "platform/runtime/tests/qtprinters.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace platform::controls;
using platform::com::Guid;

namespace {

// A square of one colour on its box, reaching past it by a margin, with a translucent middle; it says
// where it paints, as the house glyph does.
class SquareGlyph final : public platform::com::ComObjectBase<false, platform::com::IWindowlessControl,
                                                              platform::com::IWindowlessCoverage> {
public:
    SquareGlyph(QColor color, int reach, int* draws)
        : mColor(color)
        , mReach(reach)
        , mDraws(draws) {
        addRef(); // the maker's reference, handed over to the site
    }

    void setSite(platform::com::IControlSite* site) override { mSite = site; }
    void draw(QPainter& painter, const QRectF& bounds) override {
        ++*mDraws;
        const QRect square = bounds.toRect().adjusted(-mReach, -mReach, mReach, mReach);
        painter.fillRect(square, mColor);
        painter.fillRect(square.adjusted(3, 3, -3, -3), QColor(255, 255, 255, 120));
    }
    bool hitTest(const QPointF&, const QRectF&) override { return true; }
    void mousePress(int, int, const QPointF&) override {}
    void paintedArea(QSize box, QRect& painted, QRect& opaque) override {
        painted = QRect(QPoint(0, 0), box).adjusted(-mReach, -mReach, mReach, mReach);
        opaque = QRect();
    }

    // A new look told with a plain invalidate, or with where it paints in a box of that size.
    void setLook(QColor color, int reach, bool pushArea, QSize box) {
        mColor = color;
        mReach = reach;
        if (!pushArea)
            return mSite->invalidate();
        QRect painted, opaque;
        paintedArea(box, painted, opaque);
        mSite->invalidateArea(box, painted, opaque);
    }

private:
    ~SquareGlyph() = default;

    QColor mColor;
    int mReach;
    int* mDraws;
    platform::com::IControlSite* mSite = nullptr;
};

constexpr int kGlyphs = 40;

// Glyphs over a picture, some reaching past the client area's edges, some boxes wholly outside it
// with their squares reaching in, an opaque child box over part of them.
struct Scene {
    std::unique_ptr<PictureBox> box;
    PictureBox* child = nullptr;
    std::vector<WindowlessSite*> sites;
    std::vector<SquareGlyph*> glyphs;
    int draws = 0;

    Scene() {
        box = std::make_unique<PictureBox>();
        box->setScaleMode(ScaleMode::Pixels);
        box->resize(130, 100);
        box->setPicture(gradientPicture(100, 80));
        child = new PictureBox(box.get());
        child->setScaleMode(ScaleMode::Pixels);
        child->setExtent(20, 50, 40, 30);
        for (int k = 0; k < kGlyphs; ++k) {
            const QColor color = QColor::fromHsv((k * 47) % 360, 200, 230);
            auto* glyph = new SquareGlyph(color, k % 4, &draws);
            const QRectF extent((k * 37) % 150 - 15, (k * 23) % 120 - 12, 8 + k % 5, 6 + k % 3);
            sites.push_back(box->addSite(glyph, nullptr, extent));
            glyph->release();
            glyphs.push_back(glyph);
            sites.back()->setVisible(k % 7 != 6);
        }
    }
    int visibleCount() const {
        int count = 0;
        for (const WindowlessSite* site : sites)
            count += site->isVisible() ? 1 : 0;
        return count;
    }
};

QImage rendered(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    widget.render(&image);
    return image;
}

struct PartCase : platform::testing::NamedCase {
    std::function<void(Scene&)> change;
    // Whether the change is small enough to be painted as parts.
    bool inParts;
};

using PartRepaint = testing::TestWithParam<PartCase>;

// Paint after paint, the kept box shows what a box changed before its first paint shows; a change
// of a few sites draws only the glyphs around them.
TEST_P(PartRepaint, ShowsWhatAFreshPaintShowsDrawingOnlyWhatChanged) {
    Scene kept;
    rendered(*kept.box);
    rendered(*kept.box);
    Scene fresh;
    GetParam().change(kept);
    GetParam().change(fresh);
    const QImage expected = rendered(*fresh.box);
    EXPECT_NE(expected, rendered(*Scene().box)) << "the change shows";
    const int drawsBefore = kept.draws;
    EXPECT_EQ(rendered(*kept.box), expected) << "the paint after the change";
    const int drawn = kept.draws - drawsBefore;
    if (GetParam().inParts)
        EXPECT_LT(drawn, kept.visibleCount() / 2) << "only the glyphs around the change are drawn";
    else
        EXPECT_GE(drawn, kept.visibleCount() / 2) << "the whole is drawn";
    for (int paint = 2; paint <= 3; ++paint)
        EXPECT_EQ(rendered(*kept.box), expected) << "paint " << paint << " after the change";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PartRepaint,
    testing::Values(
        PartCase{"GlyphHidden", [](Scene& s) { s.sites[2]->setVisible(false); }, true},
        PartCase{"GlyphShown", [](Scene& s) { s.sites[6]->setVisible(true); }, true},
        PartCase{"ThreeGlyphsShownAndHidden",
                 [](Scene& s) {
                     s.sites[12]->setVisible(false);
                     s.sites[13]->setVisible(false);
                     s.sites[20]->setVisible(true);
                 },
                 true},
        PartCase{"GlyphMoved", [](Scene& s) { s.sites[7]->moveTo(41, 33); }, true},
        PartCase{"GlyphResized",
                 [](Scene& s) {
                     QRectF extent = s.sites[3]->extent();
                     extent.setWidth(30);
                     s.sites[3]->setExtent(extent);
                 },
                 true},
        PartCase{"LookToldByInvalidate",
                 [](Scene& s) { s.glyphs[9]->setLook(Qt::black, 5, false, s.sites[9]->pixelRect().size()); },
                 true},
        PartCase{"LookToldWithItsArea",
                 [](Scene& s) { s.glyphs[10]->setLook(Qt::blue, 6, true, s.sites[10]->pixelRect().size()); },
                 true},
        PartCase{"LookToldForAnotherBox",
                 [](Scene& s) {
                     s.glyphs[11]->setLook(Qt::yellow, 4, true,
                                           s.sites[11]->pixelRect().size() + QSize(2, 0));
                 },
                 true},
        PartCase{"GlyphPastTheEdgeHidden", [](Scene& s) { s.sites[24]->setVisible(false); }, true},
        PartCase{"GlyphMovedOutsideReachingIn", [](Scene& s) { s.sites[11]->moveTo(126, 40); }, true},
        PartCase{"EveryGlyphMoved",
                 [](Scene& s) {
                     for (int round = 0; round < 4; ++round)
                         for (WindowlessSite* site : s.sites)
                             site->moveTo(float(site->extent().left() + 1), float(site->extent().top()));
                 },
                 false},
        PartCase{"PictureReplacedWithAGlyphHidden",
                 [](Scene& s) {
                     s.sites[5]->setVisible(false);
                     s.box->setPicture(gradientPicture(60, 90));
                 },
                 false}),
    platform::testing::caseName);

// Records the region of every paint a widget gets.
class PaintRegions : public QObject {
public:
    explicit PaintRegions(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

// On the screen, only the changed glyph's pixels are painted again, and they show what a whole
// paint shows.
TEST(PartRepaint, AsksTheScreenForTheChangedPixelsAlone) {
    Scene scene;
    scene.box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scene.box.get()));
    scene.box->repaint();
    scene.box->repaint();
    QApplication::processEvents();
    PaintRegions paints(scene.box.get());
    WindowlessSite& site = *scene.sites[14];
    ASSERT_TRUE(site.isVisible());
    const QRect before = site.pixelRect().adjusted(-2, -2, 2, 2); // its glyph reaches 2 past its box
    site.moveTo(float(site.extent().left() + 5), float(site.extent().top() + 3));
    const QRect after = site.pixelRect().adjusted(-2, -2, 2, 2);
    QApplication::processEvents();
    ASSERT_EQ(paints.regions.size(), 1u);
    // Qt leaves out what the opaque child box paints over.
    EXPECT_EQ(paints.regions[0],
              ((QRegion(before) + QRegion(after)) & scene.box->rect()) - QRegion(scene.child->geometry()));
    const QImage shown = scene.box->grab().toImage();
    scene.box->markDirty();
    EXPECT_EQ(shown, scene.box->grab().toImage());
}

} // namespace
