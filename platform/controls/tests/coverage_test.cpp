#include "platform/com/comobject.h"
#include "platform/controls/coveragemask.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/sitearray.h"
#include "platform/controls/tests/testglyph.h"
#include "platform/controls/windowlesssite.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"
#include "platform/runtime/tests/qtprinters.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>

using namespace platform::controls;
using platform::com::Guid;

namespace {

// A square of one colour centred on its box, possibly larger than the box, with or without
// transparent corners; with coverage it says where it paints, as the house glyph does.
class PileGlyph final : public platform::com::ComObjectBase<false, platform::com::IWindowlessControl,
                                                            platform::com::IWindowlessCoverage> {
public:
    PileGlyph(QColor color, int side, bool opaque, bool reportsCoverage, int* draws)
        : mColor(color)
        , mSide(side)
        , mOpaque(opaque)
        , mReportsCoverage(reportsCoverage)
        , mDraws(draws) {
        addRef(); // the maker's reference, which buildPile hands over to the site
    }

    // Only the glyphs of the culled pile say where they paint; the plain pile is painted whole.
    platform::com::HResult queryInterface(const Guid& iid, void** object) override {
        if (iid == IWindowlessCoverage::iid && !mReportsCoverage) {
            *object = nullptr;
            return platform::com::HResult::NoInterface;
        }
        return ComObjectBase::queryInterface(iid, object);
    }

    void setSite(platform::com::IControlSite* site) override { mSite = site; }
    void draw(QPainter& painter, const QRectF& bounds) override {
        ++*mDraws;
        const QRect square = squareIn(bounds);
        if (mOpaque) {
            painter.fillRect(square, mColor);
            return;
        }
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(mColor);
        painter.drawEllipse(QRectF(square));
        painter.restore();
    }
    bool hitTest(const QPointF&, const QRectF&) override { return true; }
    void mousePress(int, int, const QPointF&) override {}

    void paintedArea(QSize box, QRect& painted, QRect& opaque) override {
        painted = squareIn(QRectF(QPointF(0, 0), box));
        opaque = mOpaque ? painted : QRect();
    }

    // A new side, told to the site as the house glyph does: with the area for the box given, which
    // may be out of date, or (pushArea false) with a plain invalidate.
    void setSide(int side, QSize box, bool pushArea) {
        mSide = side;
        if (!mSite)
            return;
        if (!pushArea || !mReportsCoverage)
            return mSite->invalidate();
        QRect painted, opaque;
        paintedArea(box, painted, opaque);
        mSite->invalidateArea(box, painted, opaque);
    }

private:
    ~PileGlyph() = default;

    // The same place relative to the box wherever the box is, as the coverage interface expects.
    QRect squareIn(const QRectF& bounds) const {
        const QRect box = bounds.toRect();
        return {box.x() + (box.width() - mSide) / 2, box.y() + (box.height() - mSide) / 2, mSide, mSide};
    }

    QColor mColor;
    int mSide;
    bool mOpaque;
    bool mReportsCoverage;
    int* mDraws;
    platform::com::IControlSite* mSite = nullptr;
};

std::unique_ptr<PictureBox> pileBox() {
    auto box = std::make_unique<PictureBox>();
    box->setScaleMode(ScaleMode::Pixels);
    box->setBackColor(Qt::white);
    box->resize(120, 90);
    return box;
}

struct PileMember {
    WindowlessSite* site;
    PileGlyph* glyph;
};

// The same pile of glyphs, generated from one seed, some hidden, some larger than their box.
std::vector<PileMember> buildPile(Container& box, bool reportsCoverage, int* draws) {
    std::mt19937 random(1980);
    const auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<PileMember> pile;
    for (int n = 0; n < 400; ++n) {
        const QColor color = QColor::fromHsv(between(0, 359), 200, between(60, 255));
        auto* glyph = new PileGlyph(color, between(3, 30), between(0, 3) != 0, reportsCoverage, draws);
        const QRectF extent(between(-20, 125), between(-20, 95), between(4, 20), between(4, 20));
        WindowlessSite* site = box.addSite(glyph, nullptr, extent);
        glyph->release();
        site->setVisible(between(0, 5) != 0);
        pile.push_back({site, glyph});
    }
    return pile;
}

// The same changes to both piles: moves, which keep a glyph's area, resizes, which do not, and new
// sides told with the right box, with an out-of-date box or with a plain invalidate.
void stirPile(const std::vector<PileMember>& pile) {
    std::mt19937 random(2024);
    const auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (const PileMember& member : pile) {
        const QSize box = member.site->pixelRect().size();
        switch (between(0, 5)) {
        case 0:
            member.site->moveTo(float(between(-20, 125)), float(between(-20, 95)));
            break;
        case 1:
            member.site->setExtentWidth(float(between(4, 20)));
            break;
        case 2:
            member.glyph->setSide(between(3, 30), box, true);
            break;
        case 3:
            member.glyph->setSide(between(3, 30), box + QSize(1, 0), true);
            break;
        case 4:
            member.glyph->setSide(between(3, 30), box, false);
            break;
        default:
            break;
        }
    }
}

struct MaskCase : platform::testing::NamedCase {
    QList<QRect> claims;
    QRect asked;
    bool covered;
};

using CoverageMaskTest = testing::TestWithParam<MaskCase>;

TEST_P(CoverageMaskTest, CoversWhatWasClaimed) {
    const MaskCase& c = GetParam();
    const QRect area(10, 5, 200, 40);
    CoverageMask mask;
    mask.reset(area);
    for (const QRect& claim : c.claims)
        mask.claim(claim);
    EXPECT_EQ(mask.covers(c.asked), c.covered);
    mask.reset(area);
    EXPECT_EQ(mask.covers(c.asked), !QRect(c.asked & area).isValid());
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoverageMaskTest,
    testing::Values(
        MaskCase{"NothingClaimed", {}, QRect(20, 10, 5, 5), false},
        MaskCase{"InsideOneClaim", {{20, 10, 30, 10}}, QRect(25, 12, 5, 5), true},
        MaskCase{"OnePixelShort", {{20, 10, 30, 10}}, QRect(25, 12, 26, 5), false},
        MaskCase{"AcrossWordBoundaries", {{10, 5, 64, 40}, {74, 5, 70, 40}}, QRect(12, 6, 130, 30), true},
        MaskCase{"TwoClaimsSideBySide", {{30, 10, 40, 20}, {70, 10, 40, 20}}, QRect(30, 10, 80, 20), true},
        MaskCase{"GapBetweenClaims", {{30, 10, 40, 20}, {71, 10, 40, 20}}, QRect(30, 10, 80, 20), false},
        MaskCase{"OutsideTheAreaCountsAsCovered", {}, QRect(0, 0, 5, 5), true},
        MaskCase{"ThePartInsideDecides", {{10, 5, 10, 10}}, QRect(0, 0, 20, 15), true},
        MaskCase{"EmptyAskedBox", {}, QRect(20, 10, 0, 0), true},
        MaskCase{"AMirroredClaimCountsAsItsNormalBox", {{50, 30, -20, -10}}, QRect(30, 20, 20, 10), true},
        MaskCase{"ThreeWordsInARowOneBitShort", {{10, 5, 140, 40}}, QRect(11, 6, 140, 3), false},
        MaskCase{"ClaimPastTheFarEdge", {{180, 30, 100, 100}}, QRect(190, 35, 20, 10), true}),
    platform::testing::caseName);

// Piles that grow deep, asked about after every claim: the mask answers as a plain grid of claimed
// pixels does, for boxes across the words' edges, tall and short, inside, across and past the area.
TEST(Coverage, MaskAnswersAsEveryPixelCounted) {
    const QRect area(3, 7, 150, 90);
    std::mt19937 random(77);
    const auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto randomBox = [&] {
        return QRect(between(-10, 160), between(-5, 100), between(1, 70), between(1, 40));
    };
    for (int pile = 0; pile < 4; ++pile) {
        CoverageMask mask;
        mask.reset(area);
        std::vector<bool> claimed(std::size_t(area.width() * area.height()), false);
        const auto counted = [&](const QRect& r) {
            const QRect inside = r & area;
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    if (!claimed[std::size_t((y - area.top()) * area.width() + x - area.left())])
                        return false;
            return true;
        };
        int coveredAnswers = 0;
        for (int step = 0; step < 150; ++step) {
            const QRect claim = randomBox();
            mask.claim(claim);
            const QRect inside = claim & area;
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    claimed[std::size_t((y - area.top()) * area.width() + x - area.left())] = true;
            for (int ask = 0; ask < 20; ++ask) {
                const QRect asked = randomBox();
                const bool covered = counted(asked);
                coveredAnswers += covered ? 1 : 0;
                ASSERT_EQ(mask.covers(asked), covered)
                    << "pile " << pile << ", step " << step << ", asked " << testing::PrintToString(asked);
            }
        }
        EXPECT_GT(coveredAnswers, 100) << "the pile grows deep enough that many boxes asked are covered";
    }
}

// The box as it would look with every visible glyph of pile drawn back to front, clipped to its
// client area, wherever its box lies: a glyph whose box is outside may reach in.
QImage everyGlyphDrawn(const std::vector<PileMember>& pile) {
    auto empty = pileBox();
    QImage image = empty->grab().toImage();
    QPainter painter(&image);
    painter.setClipRect(empty->clientRect());
    for (const PileMember& member : pile)
        if (member.site->isVisible())
            member.glyph->draw(painter, QRectF(member.site->pixelRect()));
    return image;
}

// Leaving out glyphs hidden under opaque ones in front must not change a single pixel.
TEST(Coverage, PileLooksTheSameWithGlyphsLeftOut) {
    int drawsAll = 0, drawsCulled = 0;
    auto plain = pileBox();
    auto culled = pileBox();
    const std::vector<PileMember> plainPile = buildPile(*plain, false, &drawsAll);
    const std::vector<PileMember> culledPile = buildPile(*culled, true, &drawsCulled);
    const QImage first = culled->grab().toImage();
    plain->grab();
    EXPECT_GT(drawsCulled, 0);
    EXPECT_LT(drawsCulled, drawsAll) << "the pile is deep enough that some glyphs are wholly covered";
    EXPECT_EQ(first, everyGlyphDrawn(culledPile));

    // Areas kept from the first paint, handed over or asked again must still be the right ones.
    for (int round = 0; round < 3; ++round) {
        stirPile(plainPile);
        stirPile(culledPile);
        EXPECT_EQ(culled->grab().toImage(), everyGlyphDrawn(culledPile)) << "round " << round;
    }
}

// A glyph array on box with its elements 1 to count loaded.
std::unique_ptr<SiteArray> loadedGlyphArray(PictureBox& box, int count) {
    const auto newGlyph = [] {
        auto* glyph = new TestGlyph(Qt::gray);
        glyph->addRef();
        return WindowlessInstance{glyph, glyph};
    };
    auto* first = new TestGlyph(Qt::gray);
    auto array =
        std::make_unique<SiteArray>("glyph", box.addSite(first, first, QRectF(0, 0, 5, 5)), newGlyph);
    first->release();
    for (int i = 1; i <= count; ++i)
        array->load(i);
    return array;
}

// Runs of elements loaded one after another and runs whose sites were created out of order give the
// same flags as writing each element; an element that is not loaded ends the run with its error.
TEST(Coverage, VisibleRunMatchesOneWriteAtATime) {
    auto box = pileBox();
    const std::unique_ptr<SiteArray> glyphs = loadedGlyphArray(*box, 40);
    SiteArray& array = *glyphs;
    const auto writeAndCheck = [&array](int start, const std::vector<std::uint8_t>& flags) {
        array.setVisibleRun(start, flags);
        for (int k = 0; k < int(flags.size()); ++k)
            EXPECT_EQ(array(start + k).isVisible(), flags[std::size_t(k)] != 0) << "element " << start + k;
    };
    writeAndCheck(1, std::vector<std::uint8_t>(40, 1));
    writeAndCheck(5, {0, 3, 0, 1, 0});
    // The last element unloaded and loaded again takes back its own id: still one run.
    array.unload(40);
    array.load(40);
    writeAndCheck(36, {1, 0, 1, 0, 0});
    // Unloading and loading again hands out free ids last in, first out: no longer in order.
    for (int i : {7, 3, 21})
        array.unload(i);
    for (int i : {3, 7, 21})
        array.load(i);
    std::vector<std::uint8_t> visible(40);
    for (std::size_t k = 0; k < visible.size(); ++k)
        visible[k] = std::uint8_t(k % 3 == 0 ? 1 : (k % 3 == 1 ? 0 : 2));
    for (int start : {1, 25}) {
        const std::span<const std::uint8_t> run(visible.data() + (start - 1), std::size_t(41 - start));
        array.setVisibleRun(start, run);
        for (int i = start; i <= 40; ++i)
            EXPECT_EQ(array(i).isVisible(), run[std::size_t(i - start)] != 0) << "element " << i;
    }
    array.unload(30);
    std::vector<std::uint8_t> allShown(40, 1);
    EXPECT_THROW(array.setVisibleRun(1, allShown), platform::RuntimeError);
    for (int i = 1; i < 30; ++i)
        EXPECT_TRUE(array(i).isVisible()) << "element " << i;
    EXPECT_EQ(array(31).isVisible(), visible[30] != 0);
}

} // namespace

// A pass may write the flags of a run of elements in place, and only where they are one run.
TEST(Coverage, VisibleRunInPlaceOnlyOverOneRun) {
    auto box = pileBox();
    const std::unique_ptr<SiteArray> glyphs = loadedGlyphArray(*box, 10);
    SiteArray& array = *glyphs;
    const std::span<std::uint8_t> run = array.visibleRun(2, 9);
    ASSERT_EQ(run.size(), 9u);
    for (std::size_t k = 0; k < run.size(); ++k)
        run[k] = std::uint8_t(k % 2);
    array.visibleRunWritten(true);
    for (int i = 2; i <= 10; ++i)
        EXPECT_EQ(array(i).isVisible(), (i - 2) % 2 == 1) << "element " << i;
    EXPECT_TRUE(array.visibleRun(0, 3).empty()) << "element 0 is the template, never in a run";
    EXPECT_TRUE(array.visibleRun(2, 10).empty()) << "element 11 is not loaded";
    EXPECT_TRUE(array.visibleRun(1, 0).empty());
    array.unload(4);
    EXPECT_EQ(array.visibleRun(1, 3).size(), 3u);
    EXPECT_TRUE(array.visibleRun(1, 4).empty());
    EXPECT_TRUE(array.visibleRun(5, 2).empty()) << "past an unloaded element the ids may be out of order";
}
