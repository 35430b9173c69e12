// The site table without any widget: order, ids, Visible, boxes, culling and hit tests.
#include "platform/com/comobject.h"
#include "platform/controls/sitetable.h"
#include "platform/controls/tests/testglyph.h"
#include "platform/controls/windowlesssite.h"
#include "platform/runtime/objectpool.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace platform::controls;

namespace {

// A control that paints the box, or only an opaque middle of it, and says so through the coverage
// interface; it counts how often it was asked.
class CoverGlyph final : public platform::com::ComObjectBase<false, platform::com::IWindowlessControl,
                                                             platform::com::IWindowlessCoverage> {
public:
    // Takes whether the whole box or none of it counts as opaque; the flag stays as given, so a
    // test varies coverage by making another glyph.
    explicit CoverGlyph(bool opaque)
        : mOpaque(opaque) {
        addRef(); // the maker's reference, which the fixture hands over as it does TestGlyph's
    }

    void setSite(platform::com::IControlSite*) override {}
    void draw(QPainter&, const QRectF&) override {}
    bool hitTest(const QPointF&, const QRectF&) override { return true; }
    void mousePress(int, int, const QPointF&) override {}
    // The whole box is reported as painted either way. A see-through glyph answers with an empty
    // opaque rectangle, which tells the table that it covers nothing behind it. The count goes up
    // on each call, so tests can tell an answer the table kept from one it asked for again.
    void paintedArea(QSize box, QRect& painted, QRect& opaque) override {
        ++asked;
        painted = QRect(QPoint(0, 0), box);
        opaque = mOpaque ? painted : QRect();
    }

    int asked = 0;

private:
    bool mOpaque;
};

// A table in pixels with the sites it made; counts the repaints it asked for.
struct TableFixture : testing::Test {
    // The callback touches `repaints`, which is declared later. Both members are initialised
    // before the constructor's body runs, so a callback out of `setScaleMode` finds the counter
    // already at 0.
    SiteTable table{[this] { ++repaints; }};
    int repaints = 0;

    TableFixture() { table.setScaleMode(ScaleMode::Pixels); }
    // The sites belong to the table's order until `destroy` takes them out, so they go here, in
    // the destructor's body, while `table` and `repaints` still stand.
    ~TableFixture() override {
        for (WindowlessSite* site : table.backToFront())
            site->destroy();
    }

    // The extent is in the table's current unit, which is pixels unless a test changes the scale
    // mode. The pointer returned is for use until the site is destroyed; tests don't delete it.
    template <class Control> WindowlessSite* add(Control* control, QRectF extent) {
        WindowlessSite* site = WindowlessSite::create(table, control, nullptr, extent);
        // Drops the maker's reference once the site has the control. Tests go on reading their
        // glyph pointers after this, which works as long as the site lives.
        control->release();
        return site;
    }
    WindowlessSite* add(QRectF extent) { return add(new TestGlyph(Qt::red), extent); }
    // What the container does when it paints.
    void paint() {
        // Tells the table that its last request was served, so that the next change asks again.
        // Without it a second change would add nothing to `repaints`, since the table asks once
        // between paints. Tests call `paint` after their setup so that only later changes are
        // counted.
        table.repainted();
        repaints = 0;
    }

    // Gives the controls a paint of `area` would draw, frontmost first. With `cull` set the table
    // may also leave out sites wholly covered by opaque ones in front, and has to ask controls for
    // their coverage to know that.
    std::vector<platform::com::IWindowlessControl*> shown(QRect area, bool cull) {
        std::vector<platform::com::IWindowlessControl*> controls;
        for (const SiteTable::ShownSite& s : table.shownFrontToBack(area, cull))
            controls.push_back(s.control);
        return controls;
    }
};

using SiteTableTest = TableFixture;

// Later sites stand in front of earlier ones, so the list of shown controls starts with the last
// one added.
TEST_F(SiteTableTest, SitesStandFrontToBackAsAddedAndRaised) {
    WindowlessSite* a = add({0, 0, 10, 10});
    WindowlessSite* b = add({5, 5, 10, 10});
    WindowlessSite* c = add({8, 8, 10, 10});
    const QRect all(0, 0, 50, 50);
    using Controls = std::vector<platform::com::IWindowlessControl*>;
    EXPECT_EQ(shown(all, false), (Controls{c->control(), b->control(), a->control()}));
    // Raising or lowering one site keeps the order of the others among themselves: from c, b, a
    // raising a gives a, c, b, and lowering c then gives a, b, c.
    a->bringToFront();
    EXPECT_EQ(shown(all, false), (Controls{a->control(), c->control(), b->control()}));
    c->sendToBack();
    EXPECT_EQ(shown(all, false), (Controls{a->control(), b->control(), c->control()}));
    // `backToFront` is the same order read from the other end. The small area checked after this
    // ends before x = 4, while b starts at 5 and c at 8, so a alone is left.
    EXPECT_EQ(table.backToFront(), (std::vector<WindowlessSite*>{c, b, a}));
    // Only the sites that touch the area show.
    EXPECT_EQ(shown(QRect(0, 0, 4, 4), false), (Controls{a->control()}));
}

TEST_F(SiteTableTest, ARemovedSitesIdIsGivenAgainAndItsOldSiteIsNoLongerHeld) {
    WindowlessSite* a = add({0, 0, 10, 10});
    WindowlessSite* b = add({0, 0, 10, 10});
    // Read before `destroy`, because the site may not be used afterwards. The pointer itself is
    // still passed to `holds` below, where it serves as a value to compare.
    const SiteTable::Id idOfA = a->id();
    EXPECT_NE(a->id(), b->id());
    // Hides the site before it goes, so that a flag left behind under its id would show up as a
    // hidden new site.
    a->setVisible(false);
    a->destroy();
    EXPECT_EQ(table.count(), 1u);
    EXPECT_FALSE(table.holds(idOfA, a));
    // Placed elsewhere than the old site, so that a box left over from it would differ from the
    // expected one.
    WindowlessSite* c = add({20, 20, 10, 10});
    EXPECT_EQ(c->id(), idOfA);
    // The id's state is the new site's: Visible again, its own box.
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->pixelRect(), QRect(20, 20, 10, 10));
    EXPECT_TRUE(table.holds(c->id(), c));
}

// Removing most of many sites sweeps the holes; what stays keeps its order and is found at its place.
TEST_F(SiteTableTest, OrderSurvivesRemovingMostSites) {
    std::vector<WindowlessSite*> sites;
    // Unit squares side by side along the x axis: site n covers x from n to n + 1, so a point
    // picks out one site.
    for (int n = 0; n < 300; ++n)
        sites.push_back(add(QRectF(n, 0, 1, 1)));
    std::vector<WindowlessSite*> kept;
    for (int n = 0; n < 300; ++n) {
        // Keeps the multiples of 7 from 0 to 294, which are 43 sites, and removes the other 257.
        if (n % 7 == 0)
            kept.push_back(sites[std::size_t(n)]);
        else
            sites[std::size_t(n)]->destroy();
    }
    // Site 0 goes from the back to the front after the removals, so the raise has to find it at
    // its place in the thinned order.
    kept.front()->bringToFront();
    // Repeats the raise on the expected list: back to front the raised site comes last, so 0, 7,
    // ... 294 becomes 7, ... 294, 0.
    std::rotate(kept.begin(), kept.begin() + 1, kept.end());
    EXPECT_EQ(table.backToFront(), kept);
    EXPECT_EQ(table.count(), kept.size());
    // Asks at a quarter of a unit inside each remaining square, where no other site lies, so a
    // wrong place in the order can't be masked by a neighbour.
    for (WindowlessSite* site : kept)
        EXPECT_EQ(table.topmostAt(QPointF(site->left() + 0.25, 0.25)), site) << "site at " << site->left();
    // x = 1.25 lies in the square of site 1, which was removed, so nothing may answer there.
    EXPECT_EQ(table.topmostAt(QPointF(1.25, 0.25)), nullptr);
}

// A hit test goes from front to back, passes over hidden sites, and lets the control itself refuse
// a point within its box.
TEST_F(SiteTableTest, TheTopmostVisibleSiteThatClaimsThePointIsFound) {
    WindowlessSite* back = add({0, 0, 40, 40});
    // The second argument gives this glyph a middle that doesn't claim hits, though its box is the
    // same as the one behind it.
    WindowlessSite* holed = add(new TestGlyph(Qt::blue, true), {0, 0, 40, 40});
    WindowlessSite* hidden = add({0, 0, 10, 10});
    // This site is frontmost and covers (5, 5), so the next check would find it if the flag
    // weren't looked at.
    hidden->setVisible(false);
    EXPECT_EQ(table.topmostAt(QPointF(5, 5)), holed);
    // The middle of the holed glyph falls through to the one behind it.
    EXPECT_EQ(table.topmostAt(QPointF(20, 20)), back);
    // x = 45 is past the right edge of the two 40 wide boxes, so there is nothing to fall through
    // to.
    EXPECT_EQ(table.topmostAt(QPointF(45, 20)), nullptr);
    hidden->setVisible(true);
    EXPECT_EQ(table.topmostAt(QPointF(5, 5)), hidden);
}

// Visible written one by one, by a list of ids and by a run: a repaint only when a flag changed.
struct VisibleWrite {
    std::string name;
    // A plain function pointer is enough, since the lambdas given below capture nothing. Each one
    // has to leave site `ids[k]` visible exactly when flag k is not 0.
    void (*write)(SiteTable&, const std::vector<SiteTable::Id>&, const std::vector<std::uint8_t>&);
};

// GoogleTest finds this overload by the argument's type and prints the name with a failing case,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const VisibleWrite& write, std::ostream* out) {
    *out << write.name;
}

class SiteTableVisibleTest : public TableFixture, public testing::WithParamInterface<VisibleWrite> {};

// Runs the same pass twice through each way of writing. The first pass changes three flags and may
// ask once; the second changes none and may not ask at all.
TEST_P(SiteTableVisibleTest, ARepaintIsAskedOnlyWhenAFlagChanges) {
    std::vector<WindowlessSite*> sites;
    std::vector<SiteTable::Id> ids;
    for (int n = 0; n < 6; ++n) {
        sites.push_back(add(QRectF(n * 10, 0, 10, 10)));
        ids.push_back(sites.back()->id());
    }
    // Adding the six sites has asked for a repaint already; this clears it, so that the pass is
    // counted alone.
    paint();
    // Sites start visible, so the zeros at 1, 3 and 4 are the changes. The 2 at the end checks
    // that any value other than 0 means visible, not just 1.
    const std::vector<std::uint8_t> pattern{1, 0, 1, 0, 0, 2};
    GetParam().write(table, ids, pattern);
    EXPECT_EQ(repaints, 1) << "one repaint for the whole pass";
    for (std::size_t k = 0; k < sites.size(); ++k)
        EXPECT_EQ(sites[k]->isVisible(), pattern[k] != 0) << "site " << k;
    paint();
    // The flag 2 is written over a site that is already visible. Comparing raw bytes with a stored
    // 1 would see a change here and ask for a repaint.
    GetParam().write(table, ids, pattern);
    EXPECT_EQ(repaints, 0) << "the same flags again changed nothing";
    // Sites 0, 2 and 5 are left visible, and the area spans all six boxes.
    EXPECT_EQ(shown(QRect(0, 0, 60, 10), false).size(), 3u);
}

// The three ways of writing share one test body, and the lambda at the end makes their names part
// of the test names.
INSTANTIATE_TEST_SUITE_P(Writes, SiteTableVisibleTest,
                         testing::Values(VisibleWrite{"OneByOne",
                                                      [](SiteTable& t, const std::vector<SiteTable::Id>& ids,
                                                         const std::vector<std::uint8_t>& v) {
                                                          // Each call stands alone here, so the single repaint
                                                          // expected of the pass comes from the table asking
                                                          // once until it is painted.
                                                          for (std::size_t k = 0; k < ids.size(); ++k)
                                                              t.setVisible(ids[k], v[k] != 0);
                                                      }},
                                         VisibleWrite{"ById",
                                                      [](SiteTable& t, const std::vector<SiteTable::Id>& ids,
                                                         const std::vector<std::uint8_t>& v) {
                                                          t.setVisible(ids.data(), v.data(), ids.size());
                                                      }},
                                         VisibleWrite{"Run",
                                                      [](SiteTable& t, const std::vector<SiteTable::Id>& ids,
                                                         const std::vector<std::uint8_t>& v) {
                                                          // Passes the first id and a count, so it reaches the
                                                          // right sites only where their ids follow one
                                                          // another. The test's sites do, as they were added
                                                          // in turn to a new table.
                                                          t.setRunVisible(ids.front(), v.data(), ids.size());
                                                      }}),
                         [](const testing::TestParamInfo<VisibleWrite>& info) { return info.param.name; });

// Checks both what culling leaves out and how long the table keeps a control's answer about its
// coverage.
TEST_F(SiteTableTest, ASiteWhollyUnderOpaqueSitesInFrontIsLeftOut) {
    auto* under = new CoverGlyph(true);
    auto* peeking = new CoverGlyph(true);
    auto* lid = new CoverGlyph(true);
    auto* glass = new CoverGlyph(false);
    // Added from back to front. The box from 12 to 18 both ways lies inside the lid's 10 to 30,
    // while `peeking` spans 25 to 35 by 5 to 15 and so sticks out of the lid above and to the
    // right.
    add(under, {12, 12, 6, 6});
    add(peeking, {25, 5, 10, 10});
    add(lid, {10, 10, 20, 20});
    add(glass, {0, 0, 40, 40});
    const QRect all(0, 0, 40, 40);
    using Controls = std::vector<platform::com::IWindowlessControl*>;
    // The see-through one in front hides nothing; the lid hides the one under it, not the one peeking out.
    EXPECT_EQ(shown(all, true), (Controls{glass, lid, peeking}));
    EXPECT_EQ(shown(all, false), (Controls{glass, lid, peeking, under}));
    // Asked once per box size; a move keeps the answer, a resize or a new look does not.
    EXPECT_EQ(under->asked, 1);
    // Index 0 is the backmost site, the one holding `under`. At (14, 14) its 6 x 6 box is still
    // beneath the lid, and since the size stays the same the answer is kept.
    table.backToFront()[0]->moveTo(14, 14);
    shown(all, true);
    EXPECT_EQ(under->asked, 1);
    // The box goes from 6 x 6 to 7 x 6, so the kept answer describes another size and the next
    // culling paint has to ask.
    table.backToFront()[0]->setExtentWidth(7);
    shown(all, true);
    EXPECT_EQ(under->asked, 2);
    // Neither place nor size changes here, but the look may have, so the kept answer is dropped.
    table.backToFront()[0]->invalidate();
    shown(all, true);
    EXPECT_EQ(under->asked, 3);
}

// An area told along with an invalidation saves the question at the next paint, but only if it was
// worked out for the size the box has.
TEST_F(SiteTableTest, AnAreaToldForAnotherBoxSizeIsAskedAgain) {
    auto* glyph = new CoverGlyph(true);
    WindowlessSite* site = add(glyph, {0, 0, 10, 10});
    // Makes the table ask once, so that it holds an answer which the area told next replaces.
    shown(QRect(0, 0, 20, 20), true);
    ASSERT_EQ(glyph->asked, 1);
    site->invalidateArea(QSize(10, 10), QRect(0, 0, 10, 10), QRect(0, 0, 10, 10));
    shown(QRect(0, 0, 20, 20), true);
    EXPECT_EQ(glyph->asked, 1) << "the area told fits the box";
    // The box is still 10 x 10, so a 12 x 12 area cannot be placed in it. It also doesn't bring
    // back the earlier answer: the next paint asks.
    site->invalidateArea(QSize(12, 12), QRect(0, 0, 12, 12), QRect(0, 0, 12, 12));
    shown(QRect(0, 0, 20, 20), true);
    EXPECT_EQ(glyph->asked, 2) << "an area for another size is of no use";
}

// Where a class numbered its looks' areas, as IAreaColumns gives them: in boxes of 10 x 10 a small
// middle, the whole box, and one for a box of another size.
const std::vector<platform::com::PaintedArea> kClassAreas = {
    {QSize(10, 10), QRect(2, 2, 6, 6), QRect(3, 3, 4, 4)},
    {QSize(10, 10), QRect(0, 0, 10, 10), QRect(0, 0, 10, 10)},
    {QSize(12, 12), QRect(0, 0, 12, 12), QRect(0, 0, 12, 12)},
};
constexpr std::uint32_t kUnchanged = platform::com::IAreaColumns::kUnchanged;
// Unlike `kUnchanged`, which leaves what the table holds as it is, this entry makes it drop the
// area and ask the control at the next culling paint.
constexpr std::uint32_t kAskAgain = platform::com::IAreaColumns::kAskAgain;

struct AreaColumnCase : platform::testing::NamedCase {
    // How the middle site came by its area before the column arrives: not at all, through
    // `invalidateArea`, or from its control during a culling paint.
    enum class Before { Unknown, Told, Asked } before;
    bool visible;
    // The column's entry for the middle site: an index into `kClassAreas`, or one of the two
    // special values above.
    std::uint32_t given;
    bool known; // and then painted, opaque
    // Compared only if `known` is true; the cases where nothing is known leave both rectangles
    // empty.
    QRect painted;
    QRect opaque;
    bool repaint;
    // Counts questions from after the setup, so the one asked to reach `Asked` is not part of it.
    int askedAtPaint;
};

class SiteTableAreaColumn : public TableFixture, public testing::WithParamInterface<AreaColumnCase> {};

// The middle of three sites of 10 x 10 takes an area from a column (the others are unchanged): what the
// table then holds, whether it asks for a repaint, and whether the next paint asks the control.
TEST_P(SiteTableAreaColumn, HoldsWhatTheColumnSays) {
    // The order matters: the earlier area is set up, then Visible, then the requests made so far
    // are cleared, and only then is the column applied and its own repaint counted.
    const AreaColumnCase& c = GetParam();
    std::vector<CoverGlyph*> glyphs;
    std::vector<WindowlessSite*> sites;
    for (int k = 0; k < 3; ++k) {
        glyphs.push_back(new CoverGlyph(true));
        sites.push_back(add(glyphs.back(), {20.0 * k, 0, 10, 10}));
    }
    // Unlike the areas in `kClassAreas` and unlike the glyph's own answer of the whole box, so the
    // rectangle read back shows which source it came from.
    const QRect told(1, 1, 8, 8);
    if (c.before == AreaColumnCase::Before::Told)
        sites[1]->invalidateArea(QSize(10, 10), told, told);
    // A culling paint over all three boxes makes the table ask every glyph, the two neighbours
    // included.
    if (c.before == AreaColumnCase::Before::Asked)
        shown(QRect(0, 0, 60, 10), true);
    sites[1]->setVisible(c.visible);
    // Taken after the setup because `Asked` has already raised the count to 1.
    const int askedBefore = glyphs[1]->asked;
    paint();
    // One entry per site, counted from the id passed with it: entry 1 belongs to the middle site.
    // The outer entries would show a column that is read out of step.
    const std::uint32_t column[] = {kUnchanged, c.given, kUnchanged};
    // The 7 goes with `kClassAreas` throughout these tests and tells its indexes from those of
    // another table of areas.
    table.areasChanged(sites[0]->id(), column, {7, kClassAreas});
    EXPECT_EQ(repaints, c.repaint ? 1 : 0);
    QRect painted, opaque;
    // Stops the test on a wrong answer, since the two rectangles mean something only when an area
    // is known.
    ASSERT_EQ(table.knownArea(sites[1]->id(), painted, opaque), c.known);
    if (c.known) {
        EXPECT_EQ(painted, c.painted);
        EXPECT_EQ(opaque, c.opaque);
    }
    // The hidden case must be shown before the paint, or its control would go unasked merely for
    // being hidden. With the site shown, a count of 0 proves that the area taken while hidden was
    // kept.
    sites[1]->setVisible(true);
    shown(QRect(0, 0, 60, 10), true);
    EXPECT_EQ(glyphs[1]->asked - askedBefore, c.askedAtPaint);
    // An unchanged entry must not stop the neighbours from getting an area in the usual way, so
    // after the culling paint both have one.
    for (int k : {0, 2})
        EXPECT_EQ(table.knownArea(sites[std::size_t(k)]->id(), painted, opaque), true)
            << "asked by the paint";
}

using Before = AreaColumnCase::Before;
// `kClassAreas` has three entries. Indexes 0 and 1 are for a 10 x 10 box and are taken; 2 is for
// 12 x 12 and 3 is past the end, so both leave the area unknown and the question to the next
// paint. A repaint is still asked for in those two, because the look has changed.
INSTANTIATE_TEST_SUITE_P(
    Table, SiteTableAreaColumn,
    testing::Values(
        AreaColumnCase{{"AnIndexGivesItsArea"},
                       Before::Unknown,
                       true,
                       0,
                       true,
                       QRect(2, 2, 6, 6),
                       QRect(3, 3, 4, 4),
                       true,
                       0},
        AreaColumnCase{{"AnIndexReplacesAnAreaTold"},
                       Before::Told,
                       true,
                       1,
                       true,
                       QRect(0, 0, 10, 10),
                       QRect(0, 0, 10, 10),
                       true,
                       0},
        AreaColumnCase{{"AnIndexReplacesAnAreaAsked"},
                       Before::Asked,
                       true,
                       0,
                       true,
                       QRect(2, 2, 6, 6),
                       QRect(3, 3, 4, 4),
                       true,
                       0},
        AreaColumnCase{{"UnchangedKeepsAnAreaTold"},
                       Before::Told,
                       true,
                       kUnchanged,
                       true,
                       QRect(1, 1, 8, 8),
                       QRect(1, 1, 8, 8),
                       false,
                       0},
        AreaColumnCase{{"UnchangedLeavesAnUnknownAreaToThePaint"},
                       Before::Unknown,
                       true,
                       kUnchanged,
                       false,
                       {},
                       {},
                       false,
                       1},
        AreaColumnCase{{"AskAgainForgetsAnAreaTold"}, Before::Told, true, kAskAgain, false, {}, {}, true, 1},
        AreaColumnCase{{"AnIndexBeyondTheTableIsAsked"}, Before::Asked, true, 3, false, {}, {}, true, 1},
        AreaColumnCase{{"AnAreaForAnotherBoxSizeIsAsked"}, Before::Told, true, 2, false, {}, {}, true, 1},
        AreaColumnCase{{"AHiddenSiteTakesItsAreaWithoutARepaint"},
                       Before::Unknown,
                       false,
                       0,
                       true,
                       QRect(2, 2, 6, 6),
                       QRect(3, 3, 4, 4),
                       false,
                       0}),
    platform::testing::caseName);

// Many sites share one numbered area, yet each stays its own: an area told to one changes that one alone,
// and the paint culls by what each holds without asking any control.
TEST_F(SiteTableTest, SitesSharingANumberedAreaEachKeepTheirOwn) {
    std::vector<CoverGlyph*> lids;
    std::vector<WindowlessSite*> sites;
    auto* under = new CoverGlyph(true);
    // Added first, so it stands behind the three lids. It isn't part of the column and has to be
    // asked by the paint.
    add(under, {2, 2, 6, 6});
    for (int k = 0; k < 3; ++k) {
        lids.push_back(new CoverGlyph(true));
        sites.push_back(add(lids.back(), {0, 0, 10, 10})); // each over `under`
    }
    // All three lids get index 0, whose opaque part is the 4 x 4 middle.
    const std::uint32_t middles[] = {0, 0, 0};
    table.areasChanged(sites[0]->id(), middles, {7, kClassAreas});
    // A middle of 4 x 4 opaque at (3, 3) hides none of `under`'s 6 x 6 at (2, 2).
    EXPECT_EQ(shown(QRect(0, 0, 10, 10), true).size(), std::size_t(4));
    // Only the middle lid is told something new. If the sites wrote to one shared entry, the other
    // two would turn opaque along with it.
    sites[1]->invalidateArea(QSize(10, 10), QRect(0, 0, 10, 10), QRect(0, 0, 10, 10));
    using Controls = std::vector<platform::com::IWindowlessControl*>;
    // From the front: `lids[2]` is opaque just in its middle and hides nothing whole, then
    // `lids[1]` covers its full box, so `lids[0]` and `under` drop out.
    EXPECT_EQ(shown(QRect(0, 0, 10, 10), true), (Controls{lids[2], lids[1]}))
        << "the middle lid's whole box hides the lid behind it and `under`";
    QRect painted, opaque;
    for (std::size_t k : {0u, 2u}) {
        ASSERT_TRUE(table.knownArea(sites[k]->id(), painted, opaque));
        EXPECT_EQ(opaque, QRect(3, 3, 4, 4)) << "site " << k;
    }
    ASSERT_TRUE(table.knownArea(sites[1]->id(), painted, opaque));
    EXPECT_EQ(opaque, QRect(0, 0, 10, 10));
    // A column gives the told one the shared area again; the others move to another shared area.
    const std::uint32_t again[] = {1, 0, kUnchanged};
    // Site 0 goes to the whole box, site 1 goes back from its told area to the middle, and site 2
    // keeps the middle it had, which gives the three expected rectangles.
    table.areasChanged(sites[0]->id(), again, {7, kClassAreas});
    const QRect expected[] = {QRect(0, 0, 10, 10), QRect(3, 3, 4, 4), QRect(3, 3, 4, 4)};
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(table.knownArea(sites[k]->id(), painted, opaque));
        EXPECT_EQ(opaque, expected[k]) << "site " << k;
    }
    // Every lid was given its areas by column or by `invalidateArea`, all for its 10 x 10 box, so
    // no paint had a reason to ask.
    for (const CoverGlyph* lid : lids)
        EXPECT_EQ(lid->asked, 0);
    // One answer served both culling paints, as its box never changed size.
    EXPECT_EQ(under->asked, 1);
}

// The same index in another class's table is another area: the table does not take the first's for it.
TEST_F(SiteTableTest, AnIndexOfAnotherTableIsThatTablesArea) {
    WindowlessSite* site = add(new CoverGlyph(true), {0, 0, 10, 10});
    const std::uint32_t first[] = {0};
    table.areasChanged(site->id(), first, {7, kClassAreas});
    // Index 0 is a different area here, and its opaque part is empty, so both rectangles must
    // change.
    const std::vector<platform::com::PaintedArea> other = {{QSize(10, 10), QRect(5, 5, 5, 5), QRect()}};
    table.areasChanged(site->id(), first, {8, other});
    QRect painted, opaque;
    ASSERT_TRUE(table.knownArea(site->id(), painted, opaque));
    EXPECT_EQ(painted, QRect(5, 5, 5, 5));
    EXPECT_EQ(opaque, QRect());
    // The 7 again means `kClassAreas`: having seen index 0 under 8 may not alter what it stands
    // for under 7.
    table.areasChanged(site->id(), first, {7, kClassAreas});
    ASSERT_TRUE(table.knownArea(site->id(), painted, opaque));
    EXPECT_EQ(painted, QRect(2, 2, 6, 6));
}

// A control telling ever new areas fills the table's areas: then every site forgets its own and is asked
// again, and none is left holding another's.
TEST_F(SiteTableTest, MoreDistinctAreasThanTheTableKeepsAreLetGoOfAndAskedAgain) {
    auto* steady = new CoverGlyph(true);
    WindowlessSite* kept = add(steady, {0, 0, 10, 10});
    WindowlessSite* restless = add(new CoverGlyph(false), {20, 0, 10, 10});
    // Told the same area the glyph would give, so after the store is emptied and the glyph asked,
    // the result is equal and only `asked` shows what happened.
    kept->invalidateArea(QSize(10, 10), QRect(0, 0, 10, 10), QRect(0, 0, 10, 10)); // what it would answer
    QRect painted, opaque;
    // Runs one step past `kMaxAreas`, each with an area of its own: k is split into remainder and
    // quotient by 1000, so 2345 gives (345, 2) and no pair comes twice.
    for (std::size_t k = 0; k <= SiteTable::kMaxAreas; ++k)
        restless->invalidateArea(QSize(10, 10), QRect(int(k % 1000), int(k / 1000), 1, 1), QRect());
    ASSERT_TRUE(table.knownArea(restless->id(), painted, opaque));
    // The last area told must survive even though the store ran full on the way there.
    EXPECT_EQ(painted, QRect(int(SiteTable::kMaxAreas % 1000), int(SiteTable::kMaxAreas / 1000), 1, 1));
    EXPECT_FALSE(table.knownArea(kept->id(), painted, opaque)) << "let go of, not left pointing elsewhere";
    // The culling paint fills the gap by asking once, and the area known afterwards is the same as
    // before.
    shown(QRect(0, 0, 40, 10), true);
    EXPECT_EQ(steady->asked, 1);
    ASSERT_TRUE(table.knownArea(kept->id(), painted, opaque));
    EXPECT_EQ(painted, QRect(0, 0, 10, 10));
    EXPECT_EQ(opaque, QRect(0, 0, 10, 10));
}

// A site whose control tells nothing of its coverage hides nothing behind it, whatever a column says.
TEST_F(SiteTableTest, ASiteWithoutCoverageIgnoresAColumnOfAreas) {
    auto* under = new CoverGlyph(true);
    add(under, {0, 0, 10, 10});
    auto* plainGlyph = new TestGlyph(Qt::red);
    WindowlessSite* plain = add(plainGlyph, {0, 0, 10, 10});
    paint();
    // Index 1 is opaque over the full 10 x 10 box and would hide `under` if the table believed it
    // for this site.
    const std::uint32_t whole[] = {1};
    table.areasChanged(plain->id(), whole, {7, kClassAreas});
    // The column still says that the look changed, so a repaint is due even though the area itself
    // is not kept.
    EXPECT_EQ(repaints, 1);
    QRect painted, opaque;
    // Ignoring the entry means that no area is known at all, not that an empty one is stored.
    EXPECT_FALSE(table.knownArea(plain->id(), painted, opaque));
    using Controls = std::vector<platform::com::IWindowlessControl*>;
    EXPECT_EQ(shown(QRect(0, 0, 10, 10), true), (Controls{plainGlyph, under}));
}

// Extents stay as set; boxes follow the unit and the margin.
TEST_F(SiteTableTest, BoxesFollowTheUnitAndTheMargin) {
    WindowlessSite* site = add({3, 4, 33, 41});
    EXPECT_EQ(site->pixelRect(), QRect(3, 4, 33, 41));
    // The margin shifts the box by 2 pixels in both directions and leaves the extent alone, as it
    // is measured from the client corner.
    table.setClientMargin(2);
    EXPECT_EQ(site->pixelRect(), QRect(5, 6, 33, 41));
    EXPECT_EQ(site->extent(), QRectF(3, 4, 33, 41));
    paint();
    table.setScaleMode(ScaleMode::Twips);
    // At 15 twips to the pixel the same extent reads 3 * 15 = 45, 4 * 15 = 60, 33 * 15 = 495 and
    // 41 * 15 = 615.
    EXPECT_EQ(site->extent(), QRectF(45, 60, 495, 615));
    EXPECT_EQ(site->pixelRect(), QRect(5, 6, 33, 41)) << "a new unit moves nothing";
    // With the margin of 2 the left edge is 22.5 / 15 + 2 = 3.5, which rounds up to 4, and the top
    // is 7.4 / 15 + 2, about 2.49, which rounds down to 2.
    site->moveTo(22.5f, 7.4f);
    // 1.5 and 0.49 pixels from the client corner, rounded like a widget's geometry.
    EXPECT_EQ(site->pixelRect(), QRect(4, 2, 33, 41));
    // The extent reads back as it was set; rounding applies to the box and is not written back.
    EXPECT_EQ(site->left(), 22.5f);
    EXPECT_EQ(repaints, 1);
}

// A move, a new look and a new place in the order don't show while the site is hidden. Showing it
// asks for one repaint, which covers them all.
TEST_F(SiteTableTest, AHiddenSiteChangesWithoutARepaint) {
    WindowlessSite* site = add({0, 0, 10, 10});
    site->setVisible(false);
    paint();
    site->moveTo(5, 5);
    site->invalidate();
    site->bringToFront();
    EXPECT_EQ(repaints, 0);
    site->setVisible(true);
    EXPECT_EQ(repaints, 1);
}

// A run of sites moved as one reads back, paints and is hit exactly where moves one by one put it.
struct RunStep {
    // `Move` shifts the whole run, `Set` places one site, `Remove` destroys one and `Margin`
    // changes the table's client margin.
    enum class Kind { Move, Set, Remove, Margin };
    Kind kind;
    double dx = 0;
    double dy = 0;
    // For `Set` and `Remove` this is the site's number in the order added; for `Margin` it carries
    // the new margin in pixels instead.
    int site = 0;
    float left = 0;
    float top = 0;
};

RunStep moveBy(double dx, double dy) {
    return {RunStep::Kind::Move, dx, dy};
}
RunStep setAt(int site, float left, float top) {
    return {RunStep::Kind::Set, 0, 0, site, left, top};
}

struct RunCase : platform::testing::NamedCase {
    ScaleMode mode;
    std::vector<RunStep> steps;
};

class SiteTableRunTest : public TableFixture, public testing::WithParamInterface<RunCase> {};

// Keeps its own copy of every extent, applies each step to both, and compares everything that can
// be read from the table after every step, so that a delayed or summed up move can't hide between
// two steps.
TEST_P(SiteTableRunTest, SitesReadPaintAndHitAsMovedOneByOne) {
    table.setScaleMode(GetParam().mode);
    // Sites 1 to 4 form the run; 0 and 5 stand outside it and stay.
    std::vector<WindowlessSite*> sites;
    // Single precision as the sites hold them, never widened before it is rounded.
    std::vector<SiteExtent> expected;
    // Scales the layout to the container's unit, so the boxes start at the same pixels in every
    // mode.
    const float unit = unitsPerPixel(GetParam().mode);
    for (int n = 0; n < 6; ++n) {
        // Places are 30 pixels apart and every other one is 30 lower, with boxes of 10 x 10, so
        // none overlap at the start.
        expected.push_back({n * 30 * unit, (n % 2) * 30 * unit, 10 * unit, 10 * unit});
        sites.push_back(add(expected.back().rect()));
    }
    // Marks which pointers may still be used: a removed site stays in `sites` to keep the numbers
    // of the others, but is not touched again.
    std::vector<bool> present(sites.size(), true);
    const SiteTable::Id first = sites[1]->id();
    // One past the last site of the run. The run starts at site 1, so it has `runEnd - 1` sites, 4
    // to begin with.
    int runEnd = 5;
    int stepNumber = 0;
    for (const RunStep& step : GetParam().steps) {
        SCOPED_TRACE("after step " + std::to_string(++stepNumber));
        switch (step.kind) {
        case RunStep::Kind::Move:
            table.moveRunBy(first, std::size_t(runEnd - 1), step.dx, step.dy);
            for (int n = 1; n < runEnd; ++n) {
                // Adds in double and rounds to float at each step, as single moves would. In the
                // case of large steps site 1 starts at 30 and reaches 19388639, which a float
                // holds as 19388640; adding 3 gives 19388644, and taking 16777216 off gives
                // 2611428. Summing the steps first would give 2611426.
                expected[n].left = float(double(expected[n].left) + step.dx);
                expected[n].top = float(double(expected[n].top) + step.dy);
            }
            break;
        case RunStep::Kind::Set:
            sites[step.site]->moveTo(step.left, step.top);
            expected[step.site].left = step.left;
            expected[step.site].top = step.top;
            break;
        case RunStep::Kind::Remove:
            sites[step.site]->destroy();
            present[step.site] = false;
            // Ends the run before the removed site, since its id no longer stands for a site of
            // the test. Removing 4 leaves sites 1 to 3, so the next move passes a count of 3.
            runEnd = step.site;
            break;
        case RunStep::Kind::Margin:
            // Changes no expected extent. The boxes worked out below take the new margin in
            // through `table.frame()`.
            table.setClientMargin(step.site);
            break;
        }
        std::vector<QRect> boxes;
        std::vector<WindowlessSite*> live;
        for (std::size_t n = 0; n < sites.size(); ++n) {
            if (!present[n])
                continue;
            EXPECT_EQ(sites[n]->left(), expected[n].left) << "site " << n;
            EXPECT_EQ(sites[n]->top(), expected[n].top) << "site " << n;
            // Rounds the expected extent by the same frame the table uses, so a difference comes
            // from the extent the table holds or from a stale box.
            boxes.push_back(pixelBox(table.frame().toWidget(expected[n].rect())));
            live.push_back(sites[n]);
            EXPECT_EQ(sites[n]->pixelRect(), boxes.back()) << "site " << n;
        }
        // Hit in the middle of each box that no other box covers there, within int range.
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            const QPoint middle = boxes[k].center();
            // A box contains its own middle, so a count of 1 means that no other site can answer
            // the hit test. Sites may come to overlap as they are moved, and those middles are
            // left out.
            const bool alone = std::count_if(boxes.begin(), boxes.end(),
                                             [&](const QRect& b) { return b.contains(middle); }) == 1;
            if (alone && std::abs(middle.x()) < (1 << 24) && std::abs(middle.y()) < (1 << 24)) {
                EXPECT_EQ(table.topmostAt(QPointF(middle)), live[k]) << "site " << k;
            }
        }
        // The table gives boxes front to back. Inserting each at the beginning turns them round to
        // match `boxes`, which is in the order added. The area reaches 2^28 pixels to every side
        // to take in the large moves.
        std::vector<QRect> painted;
        for (const SiteTable::ShownSite& shown :
             table.shownFrontToBack(QRect(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29), false))
            painted.insert(painted.begin(), shown.box);
        EXPECT_EQ(painted, boxes) << "the boxes a paint is given, back to front";
    }
}

// Besides plain moves, the cases mix in what could upset a run kept as a common shift: fractions,
// a site placed on its own, rounding at large values, a removed site and a new margin. The Twips
// steps add up to 15 + 7 - 22 = 0 across, passing through part of a pixel.
INSTANTIATE_TEST_SUITE_P(
    Moves, SiteTableRunTest,
    testing::Values(
        RunCase{{"WholeSteps"},
                ScaleMode::Pixels,
                {moveBy(3, -2), moveBy(-40, 7), moveBy(0, 0), moveBy(1000, -1000)}},
        RunCase{{"AFractionalStepAmongWholeOnes"},
                ScaleMode::Pixels,
                {moveBy(3, 0), moveBy(0.5, -0.25), moveBy(2, 2), moveBy(-0.5, 0.25), moveBy(4, 4)}},
        RunCase{{"ASiteSetBetweenSteps"},
                ScaleMode::Pixels,
                {moveBy(5, 5), setAt(2, 17, 9), moveBy(-3, 1), setAt(3, 2.5f, 1), moveBy(6, -6),
                 setAt(3, 4, 4), moveBy(1, 1), setAt(0, 7, 7), moveBy(1, 1)}},
        RunCase{{"StepsPastWhereSinglePrecisionHoldsEveryWholeNumber"},
                ScaleMode::Pixels,
                {moveBy(3000000, -3000000), moveBy(3000000, -3000000), moveBy(5000000, 5000000),
                 moveBy(8388609, 1), moveBy(3, 3), moveBy(-16777216, -3)}},
        RunCase{{"ASiteOfTheRunRemoved"},
                ScaleMode::Pixels,
                {moveBy(4, 4), {RunStep::Kind::Remove, 0, 0, 4}, moveBy(2, -2)}},
        RunCase{{"ANewMarginBetweenSteps"},
                ScaleMode::Pixels,
                {moveBy(4, 4), {RunStep::Kind::Margin, 0, 0, 2}, moveBy(2, -2)}},
        RunCase{{"TwipsContainer"}, ScaleMode::Twips, {moveBy(15, 30), moveBy(7, -8), moveBy(-22, 0)}}),
    platform::testing::caseName);

TEST_F(SiteTableTest, ARunOfHiddenSitesMovesWithoutARepaint) {
    std::vector<WindowlessSite*> sites;
    for (int n = 0; n < 3; ++n)
        sites.push_back(add(QRectF(n * 10, 0, 10, 10)));
    for (WindowlessSite* site : sites)
        site->setVisible(false);
    paint();
    // No site of the run is visible, so the picture stays the same, yet the move must be kept for
    // when one is shown.
    table.moveRunBy(sites[0]->id(), sites.size(), 5, 5);
    EXPECT_EQ(repaints, 0);
    // One visible site is enough for a move of the run to need a repaint.
    sites[1]->setVisible(true);
    paint();
    table.moveRunBy(sites[0]->id(), sites.size(), 5, 5);
    table.moveRunBy(sites[0]->id(), sites.size(), 0.5, 5);
    EXPECT_EQ(repaints, 1) << "one repaint until the next paint";
    // Site 1 began at 10 and took 5 while hidden, then 5 and 0.5: 20.5.
    EXPECT_EQ(sites[1]->left(), 20.5f);
}

// Two containers' tables with four twin sites each, the second following the first's run.
struct TwinTables : testing::Test {
    SiteTable leader{[this] { ++leaderRepaints; }};
    SiteTable follower{[this] { ++followerRepaints; }};
    std::vector<WindowlessSite*> leaderSites, followerSites;
    int leaderRepaints = 0;
    int followerRepaints = 0;

    // Gives both tables the same four sites at the same places, so a difference between them can
    // come only from the flags.
    TwinTables() {
        for (SiteTable* table : {&leader, &follower}) {
            table->setScaleMode(ScaleMode::Pixels);
            for (int n = 0; n < 4; ++n) {
                auto* glyph = new TestGlyph(Qt::red);
                (table == &leader ? leaderSites : followerSites)
                    .push_back(WindowlessSite::create(*table, glyph, nullptr, QRectF(n * 10, 0, 10, 10)));
                // The maker's reference goes once `create` has handed the control to its site, as
                // in the other fixture.
                glyph->release();
            }
        }
    }
    // Empties both tables in the destructor's body, before either is destroyed, so no site
    // outlives the table it stands in.
    ~TwinTables() override {
        for (SiteTable* table : {&leader, &follower})
            for (WindowlessSite* site : table->backToFront())
                site->destroy();
    }

    SiteTable::Id first() const { return leaderSites.front()->id(); }
    // What a filter pass does: the leader's run written in place, then the follower told to follow.
    void pass(const std::vector<std::uint8_t>& flags) {
        // Gives direct access to the leader's flags. The table can't notice writes made this way,
        // which is why `runVisibleWritten` has to follow them.
        std::uint8_t* run = leader.runVisible(first());
        bool changed = false;
        for (std::size_t k = 0; k < flags.size(); ++k) {
            // Compares before the next line overwrites the old flag. The other way round `changed`
            // would stay false and the leader would never ask for a repaint.
            changed |= run[k] != flags[k];
            run[k] = flags[k];
        }
        leader.runVisibleWritten(changed);
        // Called after the leader's flags are complete, so the follower weighs the final flags
        // against what it showed before.
        ASSERT_TRUE(follower.followRunVisible(followerSites.front()->id(), flags.size(), leader, first()));
    }
    // Paints both tables at once, so that each may ask again and the counts start from 0.
    void painted() {
        leader.repainted();
        follower.repainted();
        leaderRepaints = followerRepaints = 0;
    }
    // Reads through `isVisible` of each site, so the result is what the site reports, whether its
    // table uses flags of its own or another's.
    static std::vector<std::uint8_t> flagsOf(const std::vector<WindowlessSite*>& sites) {
        std::vector<std::uint8_t> flags;
        for (const WindowlessSite* site : sites)
            flags.push_back(site->isVisible());
        return flags;
    }
};

TEST_F(TwinTables, TheFollowerShowsEachPassAndAsksForARepaintOnlyWhenItShowsDifferently) {
    pass({1, 0, 1, 0});
    EXPECT_EQ(flagsOf(followerSites), flagsOf(leaderSites));
    EXPECT_EQ(followerRepaints, 1) << "its own flags were all shown before";
    painted();
    pass({1, 0, 1, 0});
    EXPECT_EQ(leaderRepaints + followerRepaints, 0) << "the same flags again";
    // Sites 0 and 3 change in this pass, and each table asks once for the two together.
    pass({0, 0, 1, 1});
    EXPECT_EQ(flagsOf(followerSites), (std::vector<std::uint8_t>{0, 0, 1, 1}));
    EXPECT_EQ(leaderRepaints, 1);
    EXPECT_EQ(followerRepaints, 1);
    // Painting and hit tests of the follower go by the shared flags.
    EXPECT_EQ(follower.shownFrontToBack(QRect(0, 0, 40, 10), false).size(), 2u);
    // x = 5 is in site 0, hidden by the last pass, and x = 35 is in site 3, which it showed.
    EXPECT_EQ(follower.topmostAt(QPointF(5, 5)), nullptr);
    EXPECT_EQ(follower.topmostAt(QPointF(35, 5)), followerSites[3]);
}

TEST_F(TwinTables, TheSameFlagsFollowedAskForNoRepaint) {
    // Sets the follower's own flags to 1, 0, 1, 0 beforehand, so that following changes where its
    // flags come from but not what it shows.
    for (std::size_t k = 0; k < 4; ++k)
        follower.setVisible(followerSites[k]->id(), k % 2 == 0);
    painted();
    pass({1, 0, 1, 0});
    EXPECT_EQ(followerRepaints, 0);
}

// Whatever sets a flag on its own after a pass: every site keeps what was set for it, and the twin's
// flags stay as the pass left them, also through the next pass until it is followed again.
struct OwnWrite : platform::testing::NamedCase {
    // Makes one change in one of the two tables after a pass of 1, 0, 1, 0. The two lists give the
    // flags of the four twin sites afterwards.
    void (*write)(TwinTables&);
    std::vector<std::uint8_t> leaderAfter;
    std::vector<std::uint8_t> followerAfter;
};

class TwinTablesOwnWriteTest : public TwinTables, public testing::WithParamInterface<OwnWrite> {};

// Whichever table is written to, the two must part, so that a change on one side doesn't show on
// the other. The last lines then check that a new pass joins them again.
TEST_P(TwinTablesOwnWriteTest, EverySiteReadsBackWhatWasSetForIt) {
    pass({1, 0, 1, 0});
    painted();
    GetParam().write(*this);
    EXPECT_EQ(flagsOf(leaderSites), GetParam().leaderAfter);
    EXPECT_EQ(flagsOf(followerSites), GetParam().followerAfter);
    // The sum over both tables would be 2 if the twin had taken the change as its own.
    EXPECT_EQ(leaderRepaints + followerRepaints, 1) << "only the table whose site changed";
    // Writes the leader's flags in place without telling the follower. If the two still shared
    // them, the follower would now show all four sites.
    std::uint8_t* run = leader.runVisible(first());
    std::fill_n(run, 4, std::uint8_t(1));
    leader.runVisibleWritten(true);
    EXPECT_EQ(flagsOf(followerSites), GetParam().followerAfter) << "no longer followed";
    pass({0, 1, 0, 1});
    EXPECT_EQ(flagsOf(followerSites), (std::vector<std::uint8_t>{0, 1, 0, 1})) << "followed again";
}

INSTANTIATE_TEST_SUITE_P(
    Writes, TwinTablesOwnWriteTest,
    testing::Values(OwnWrite{{"FollowerSite"},
                             [](TwinTables& t) { t.follower.setVisible(t.followerSites[1]->id(), true); },
                             {1, 0, 1, 0},
                             {1, 1, 1, 0}},
                    OwnWrite{{"LeaderSite"},
                             [](TwinTables& t) { t.leader.setVisible(t.leaderSites[2]->id(), false); },
                             {1, 0, 0, 0},
                             {1, 0, 1, 0}},
                    OwnWrite{{"FollowerRun"},
                             [](TwinTables& t) {
                                 // Hides sites 2 and 3 of the follower. Site 3 was hidden already,
                                 // so 2 is the one that changes.
                                 const std::uint8_t flags[] = {0, 0};
                                 t.follower.setRunVisible(t.followerSites[2]->id(), flags, 2);
                             },
                             {1, 0, 1, 0},
                             {1, 0, 0, 0}},
                    OwnWrite{{"LeaderById"},
                             [](TwinTables& t) {
                                 const SiteTable::Id ids[] = {t.leaderSites[3]->id()};
                                 const std::uint8_t flags[] = {1};
                                 t.leader.setVisible(ids, flags, 1);
                             },
                             {1, 0, 1, 1},
                             {1, 0, 1, 0}},
                    OwnWrite{{"LeaderSiteRemovedAndItsIdGivenAgain"},
                             [](TwinTables& t) {
                                 // Removes a hidden site and gives its id to a new one, which
                                 // starts visible. The leader's flag goes from 0 to 1, while the
                                 // follower's twin stays hidden.
                                 t.leaderSites[1]->destroy();
                                 auto* glyph = new TestGlyph(Qt::red);
                                 // Replaces the stored pointer, because `flagsOf` reads through it
                                 // and the old site is gone.
                                 t.leaderSites[1] =
                                     WindowlessSite::create(t.leader, glyph, nullptr, QRectF(10, 0, 10, 10));
                                 glyph->release();
                             },
                             {1, 1, 1, 0},
                             {1, 0, 1, 0}},
                    OwnWrite{{"FollowerGivenAHiddenRun"},
                             [](TwinTables& t) {
                                 platform::com::IWindowlessControl* controls[] = {new TestGlyph(Qt::red),
                                                                                  new TestGlyph(Qt::red)};
                                 platform::com::IDispatch* dispatches[] = {nullptr, nullptr};
                                 const SiteExtent extents[] = {{40, 0, 10, 10}, {50, 0, 10, 10}};
                                 WindowlessSite* made[2];
                                 // The two new sites are hidden and are not among `followerSites`,
                                 // so both lists stay as the pass left them. It must still end the
                                 // following, as the test checks by writing to the leader
                                 // afterwards.
                                 WindowlessSite::createRun(t.follower, controls, dispatches, extents, false, made);
                             },
                             {1, 0, 1, 0},
                             {1, 0, 1, 0}}),
    platform::testing::caseName);

// A run of sites added at once against the same sites added one by one (and hidden one by one where
// the run is hidden), between single adds, removes and paints: every step must leave the two tables
// alike in every site's id, order, extent, box, Visible and coverage, and in the repaints asked.
struct BuildStep {
    enum class Kind { Add, Run, Remove, Paint };
    Kind kind;
    int count = 0;  // Run: how many sites; Remove: which site made so far, in the order made
    bool visible = true;
};

BuildStep addOne() {
    return {BuildStep::Kind::Add};
}
// With `visible` false the sites are hidden from the start when made as a run, and hidden one
// after another when added singly.
BuildStep run(int count, bool visible) {
    return {BuildStep::Kind::Run, count, visible};
}
// Takes the number of a site in the order made, not its id; ids are given again after a removal,
// these numbers are not.
BuildStep removeMade(int made) {
    return {BuildStep::Kind::Remove, made};
}
BuildStep paintStep() {
    return {BuildStep::Kind::Paint};
}

struct BuildCase : platform::testing::NamedCase {
    ScaleMode mode;
    int margin;
    std::vector<BuildStep> steps;
};

// One table built by the steps, either way; sites are known by the order they were made in.
struct BuiltTable {
    SiteTable table{[this] { ++repaints; }};
    int repaints = 0;
    // A site's number is its index here and in `controls`, so the two lists must grow together.
    std::vector<WindowlessSite*> made;
    std::vector<platform::com::IWindowlessControl*> controls;

    // Both are set before any site exists, so every box is worked out with them from the start.
    BuiltTable(ScaleMode mode, int margin) {
        table.setScaleMode(mode);
        table.setClientMargin(margin);
    }
    ~BuiltTable() {
        for (WindowlessSite* site : table.backToFront())
            site->destroy();
    }

    // The n-th site made: fractional places, sizes that stay the same for a few sites and then change,
    // and every third site without coverage; the others opaque, so that culling shows their coverage.
    static SiteExtent extentOf(int n) {
        // Depends on n alone, so the two tables get equal sites. For n = 5 it gives left 37.5, top
        // 0, width 12 and height 11. Places repeat after a while, so later sites cover earlier
        // ones and culling has work to do.
        return {7.5f * float(n % 9), 3.0f * float(n % 5), (n / 4) % 2 ? 12.0f : 10.5f, 10.0f + float(n % 2)};
    }
    static platform::com::IWindowlessControl* controlOf(int n) {
        // Numbers 0, 3, 6 and so on get a control without coverage, so a run always of three or
        // more mixes both kinds.
        if (n % 3 == 0)
            return new TestGlyph(Qt::red);
        return new CoverGlyph(true);
    }

    // Takes one step on this table. `asRun` matters for `Run` steps alone; the others do the same
    // either way.
    void apply(const BuildStep& step, bool asRun) {
        switch (step.kind) {
        case BuildStep::Kind::Add: {
            const int n = int(made.size());
            platform::com::IWindowlessControl* control = controlOf(n);
            // The site is listed before its control, and both get index n.
            made.push_back(WindowlessSite::create(table, control, nullptr, extentOf(n)));
            controls.push_back(control);
            control->release();
            break;
        }
        case BuildStep::Kind::Run: {
            // Continues the numbering from the sites made so far, so the k-th of the run is the
            // same site in both tables.
            const int first = int(made.size());
            std::vector<platform::com::IWindowlessControl*> runControls;
            std::vector<platform::com::IDispatch*> dispatches(std::size_t(step.count), nullptr);
            std::vector<SiteExtent> extents;
            for (int k = 0; k < step.count; ++k) {
                runControls.push_back(controlOf(first + k));
                extents.push_back(extentOf(first + k));
            }
            if (asRun) {
                std::vector<WindowlessSite*> sites(std::size_t(step.count));
                // The controls are not released after this call, whereas the branch for single
                // adds releases each one after `create`. The maker's references go to the sites
                // with the run.
                WindowlessSite::createRun(table, runControls, dispatches, extents, step.visible, sites);
                made.insert(made.end(), sites.begin(), sites.end());
            } else {
                for (int k = 0; k < step.count; ++k) {
                    WindowlessSite* site = WindowlessSite::create(table, runControls[std::size_t(k)], nullptr,
                                                                  extents[std::size_t(k)]);
                    runControls[std::size_t(k)]->release();
                    // Adds the site visible and hides it afterwards. The repaint this asks for is
                    // counted too, and the run made hidden has to match it.
                    if (!step.visible)
                        site->setVisible(false);
                    made.push_back(site);
                }
            }
            controls.insert(controls.end(), runControls.begin(), runControls.end());
            break;
        }
        case BuildStep::Kind::Remove:
            made[std::size_t(step.count)]->destroy();
            // Leaves an empty place instead of erasing, so later sites keep their numbers. It also
            // keeps a new object at the same address from being taken for the old one.
            made[std::size_t(step.count)] = nullptr;
            controls[std::size_t(step.count)] = nullptr;
            break;
        case BuildStep::Kind::Paint:
            table.repainted();
            repaints = 0;
            break;
        }
    }

    // Finds the control's number by its address. A control that isn't listed gives the size of the
    // list, which no site has as its number.
    int madeNumber(const platform::com::IWindowlessControl* control) const {
        return int(std::find(controls.begin(), controls.end(), control) - controls.begin());
    }

    // Everything the table tells of its sites, back to front, as text that names each site by number.
    std::string describe() {
        // Text lets two tables be compared although their pointers differ, and a failing test
        // prints the first difference in readable form.
        std::ostringstream out;
        out << "count " << table.count() << ", repaints " << repaints << "\n";
        for (WindowlessSite* site : table.backToFront()) {
            const int n = int(std::find(made.begin(), made.end(), site) - made.begin());
            const SiteExtent e = table.extent(site->id());
            const QRect box = table.box(site->id());
            out << "site " << n << " id " << site->id() << " held " << table.holds(site->id(), site)
                << " control " << madeNumber(table.control(site->id())) << " extent " << e.left << ','
                << e.top << ',' << e.width << ',' << e.height << " box " << box.x() << ',' << box.y() << ','
                << box.width() << ',' << box.height() << " visible " << table.isVisible(site->id())
                << '\n';
        }
        out << "shown:";
        // Culls, so that the coverage of each site takes part in the result, and marks with "c"
        // the sites the table has a coverage interface for.
        for (const SiteTable::ShownSite& s : table.shownFrontToBack(QRect(-100, -100, 400, 400), true))
            out << ' ' << madeNumber(s.control) << (s.coverage ? "c" : "");
        return out.str();
    }
};

class SiteTableBuildTest : public testing::TestWithParam<BuildCase> {};

// Builds both tables side by side and compares them after every step, so a failure names the step
// where they part and not just the end.
TEST_P(SiteTableBuildTest, ARunLeavesTheTableAsAddingEachSiteWould) {
    BuiltTable byRun(GetParam().mode, GetParam().margin);
    BuiltTable oneByOne(GetParam().mode, GetParam().margin);
    for (std::size_t k = 0; k < GetParam().steps.size(); ++k) {
        byRun.apply(GetParam().steps[k], true);
        oneByOne.apply(GetParam().steps[k], false);
        ASSERT_EQ(byRun.describe(), oneByOne.describe()) << "after step " << k;
    }
    // The sites made in a run are hosted by their own site.
    for (std::size_t n = 0; n < byRun.made.size(); ++n) {
        // Looks at `TestGlyph` because it remembers the site it was given; `CoverGlyph` ignores
        // it. The cast gives null for a removed control, which skips it.
        if (auto* glyph = dynamic_cast<TestGlyph*>(byRun.controls[n])) {
            EXPECT_EQ(glyph->site(), byRun.made[n]) << "site " << n;
        }
    }
}

// The cases differ in how free ids meet the run. Three removed and a run of 5 takes three old ids
// and two new ones; four removed and a run of 2 leaves two ids for the single adds after it.
INSTANTIATE_TEST_SUITE_P(
    Runs, SiteTableBuildTest,
    testing::Values(
        BuildCase{{"AnEmptyRunChangesNothing"}, ScaleMode::Pixels, 0, {addOne(), paintStep(), run(0, false), addOne()}},
        BuildCase{{"OneHiddenSiteOntoAnEmptyTable"}, ScaleMode::Pixels, 0, {run(1, false), addOne()}},
        BuildCase{{"ManyHiddenSites"},
                  ScaleMode::Pixels,
                  0,
                  {addOne(), addOne(), paintStep(), run(40, false), addOne(), removeMade(5), addOne()}},
        BuildCase{{"ManyShownSites"}, ScaleMode::Pixels, 0, {paintStep(), run(40, true), paintStep(), addOne()}},
        BuildCase{{"FreeIdsTakenFirstThenNewOnes"},
                  ScaleMode::Pixels,
                  0,
                  {addOne(), addOne(), addOne(), addOne(), addOne(), addOne(), removeMade(1), removeMade(3),
                   removeMade(4), paintStep(), run(5, false), addOne()}},
        BuildCase{{"MoreFreeIdsThanTheRunTakes"},
                  ScaleMode::Pixels,
                  0,
                  {addOne(), addOne(), addOne(), addOne(), addOne(), addOne(), removeMade(0), removeMade(2),
                   removeMade(4), removeMade(5), paintStep(), run(2, true), addOne(), addOne()}},
        BuildCase{{"RunsBetweenSingleAddsAndRemoves"},
                  ScaleMode::Pixels,
                  0,
                  {addOne(), addOne(), run(10, false), removeMade(3), addOne(), paintStep(), run(4, true),
                   removeMade(0), removeMade(12), run(3, false), addOne()}},
        BuildCase{{"TwipsWithAMargin"},
                  ScaleMode::Twips,
                  3,
                  {addOne(), run(12, false), removeMade(4), run(6, true), addOne()}}),
    platform::testing::caseName);

// A table with one site, shown or hidden, standing alone.
struct LoneSite {
    // Held by pointer so that a test can end the table's life before that of this object.
    std::unique_ptr<SiteTable> table = std::make_unique<SiteTable>([] {});
    WindowlessSite* site;

    explicit LoneSite(bool visible) {
        auto* glyph = new TestGlyph(Qt::red);
        site = WindowlessSite::create(*table, glyph, nullptr, QRectF(0, 0, 10, 10));
        glyph->release();
        site->setVisible(visible);
    }
    // Calls `drop` again if a test already did, which is harmless because the table pointer is
    // null by then.
    ~LoneSite() { drop(); }
    void drop() {
        if (table)
            site->destroy();
        table.reset();
    }
};

TEST(SiteTableFollowing, EitherTableMayGoFirst) {
    // The two start with different flags, so following must change what the follower shows before
    // the leader goes.
    LoneSite leader(false), follower(true);
    ASSERT_TRUE(follower.table->followRunVisible(follower.site->id(), 1, *leader.table, leader.site->id()));
    // Ends the table whose flags are being shared. The follower has to be left with flags of its
    // own that still say hidden, and that can be written afterwards.
    leader.drop();
    EXPECT_FALSE(follower.site->isVisible()) << "the follower keeps the flag it showed";
    follower.site->setVisible(true);
    EXPECT_TRUE(follower.site->isVisible());

    LoneSite first(true), second(false);
    ASSERT_TRUE(second.table->followRunVisible(second.site->id(), 1, *first.table, first.site->id()));
    // Now the follower goes while it is still following, and the leader is written to both through
    // the site and in place.
    second.drop();
    first.site->setVisible(false);
    first.table->runVisible(first.site->id())[0] = 1;
    first.table->runVisibleWritten(true);
    EXPECT_TRUE(first.site->isVisible()) << "the leader's writes reach no follower that went";
}

TEST_F(TwinTables, ATableFollowsNeitherItselfNorAFollower) {
    // Refused although the two runs don't overlap: sites 0 and 1 would follow 2 and 3 of the same
    // table.
    EXPECT_FALSE(leader.followRunVisible(first(), 2, leader, first() + 2));
    // Makes `follower` follow the leader, so that following it in turn would make a chain.
    pass({1, 1, 0, 0});
    SiteTable third([] {});
    EXPECT_FALSE(third.followRunVisible(0, 1, follower, followerSites.front()->id()));
    EXPECT_FALSE(follower.followRunVisible(followerSites.front()->id(), 0, leader, first())) << "no sites";
}

// A table large enough to look sites up by where they lie, as the magnifier's is.
struct CrowdCase : platform::testing::NamedCase {
    // Changes the crowd between two rounds of comparison. A case may destroy sites, as the test
    // doesn't use the list after the change.
    std::function<void(SiteTable&, std::vector<WindowlessSite*>&)> change;
};

class SiteTableCrowdTest : public TableFixture, public testing::WithParamInterface<CrowdCase> {
protected:
    // What a pass over every site, front to back, finds in area.
    std::vector<platform::com::IWindowlessControl*> everyVisibleIn(const QRect& area) const {
        // Works out the expected answer without looking sites up by place: it walks the whole
        // order from the front and tests each visible box against the area.
        std::vector<platform::com::IWindowlessControl*> found;
        const std::vector<WindowlessSite*> sites = table.backToFront();
        for (auto it = sites.rbegin(); it != sites.rend(); ++it)
            if ((*it)->isVisible() && (*it)->pixelRect().intersects(area))
                found.push_back((*it)->control());
        return found;
    }
};

TEST_P(SiteTableCrowdTest, APaintOfPartFindsWhatAPassOverEverySiteFinds) {
    // The seed gives the same numbers on every run. How they are spread over a range, and the
    // order in which a call's arguments are worked out, may differ between toolchains; the test
    // holds for any crowd, since it compares with its own pass.
    std::mt19937 random(1994);
    const auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<WindowlessSite*> sites;
    for (int n = 0; n < 6000; ++n) {
        sites.push_back(add(QRectF(between(-30, 1300), between(-30, 1400), between(2, 40), between(2, 40))));
        // Hides about one site in five, so the comparison also covers hidden sites lying in the
        // area.
        sites.back()->setVisible(between(0, 4) != 0);
    }
    // Boxes the grid keeps apart: mirrored, empty, and one across the whole table.
    sites.push_back(add(QRectF(500, 500, -30, -20)));
    // Has no size at all, and so intersects no area.
    sites.push_back(add(QRectF(600, 600, 0, 0)));
    sites.push_back(add(QRectF(-100, -100, 1600, 1700)));
    // Mixes parts of the crowd with a single pixel, nearly everything, and two places no site
    // reaches at first. The one at -500 gets sites when the crowd is dragged by -600 and -650.
    const std::vector<QRect> areas{{2, 2, 150, 136},     {640, 700, 100, 90},  {1250, 1350, 200, 200},
                                   {3000, 3000, 50, 50}, {-500, -500, 40, 40}, {0, 0, 1300, 1400},
                                   {300, 300, 1, 1}};
    for (const QRect& area : areas)
        ASSERT_EQ(shown(area, false), everyVisibleIn(area))
            << "before the change, in " << area.x() << ", " << area.y();
    // The paints before this have already looked sites up, so whatever the table remembers of
    // their places must be brought up to date or dropped by the change.
    GetParam().change(table, sites);
    for (const QRect& area : areas)
        EXPECT_EQ(shown(area, false), everyVisibleIn(area))
            << "after the change, in " << area.x() << ", " << area.y();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SiteTableCrowdTest,
    testing::Values(CrowdCase{"Nothing", [](SiteTable&, std::vector<WindowlessSite*>&) {}},
                    CrowdCase{"SomeHiddenSomeShown",
                              [](SiteTable&, std::vector<WindowlessSite*>& sites) {
                                  // Turns the flag of every seventh site over, without moving any
                                  // box.
                                  for (std::size_t n = 0; n < sites.size(); n += 7)
                                      sites[n]->setVisible(!sites[n]->isVisible());
                              }},
                    CrowdCase{
                        "OneSiteMovedIntoView",
                        [](SiteTable&, std::vector<WindowlessSite*>& sites) { sites[17]->moveTo(40, 40); }},
                    CrowdCase{"OneSiteGrown",
                              [](SiteTable&, std::vector<WindowlessSite*>& sites) {
                                  // Makes a small site 1200 wide, so it belongs to many places it
                                  // didn't touch before.
                                  sites[300]->setExtent(QRectF(0, 0, 1200, 30));
                              }},
                    CrowdCase{"DraggedAsOneRun",
                              [](SiteTable& table, std::vector<WindowlessSite*>& sites) {
                                  // The run is sites 1 to 5999. Site 0 and the three special boxes
                                  // stay, so moved and unmoved sites have to be found together.
                                  table.moveRunBy(sites[1]->id(), 5999, -600, -650);
                                  table.moveRunBy(sites[1]->id(), 5999, 13, 7);
                              }},
                    CrowdCase{"DraggedByPartOfAPixel",
                              [](SiteTable& table, std::vector<WindowlessSite*>& sites) {
                                  // A fractional step rounds site by site, so the boxes can't be
                                  // found by shifting the old ones by whole pixels.
                                  table.moveRunBy(sites[1]->id(), 5999, 20.5, -3.25);
                              }},
                    CrowdCase{"RaisedAndLowered",
                              [](SiteTable&, std::vector<WindowlessSite*>& sites) {
                                  // Raises the odd ones and lowers the even ones: 97 goes to the
                                  // front, 194 to the back. Boxes stay put, and only the order in
                                  // the answer changes.
                                  for (std::size_t n = 0; n < sites.size(); n += 97)
                                      n % 2 ? sites[n]->bringToFront() : sites[n]->sendToBack();
                              }},
                    CrowdCase{"MostRemovedAndSomeAdded",
                              [](SiteTable& table, std::vector<WindowlessSite*>& sites) {
                                  // Leaves every fifth site. The 5000 added afterwards can take
                                  // the ids set free, so places remembered under those ids must
                                  // not be used for the new sites.
                                  for (std::size_t n = 0; n < sites.size(); n += 1)
                                      if (n % 5 != 0)
                                          sites[n]->destroy();
                                  // No pointer to the new glyph is kept, so its maker's reference
                                  // is given up through the site's `control`.
                                  for (int n = 0; n < 5000; ++n)
                                      WindowlessSite::create(table, new TestGlyph(Qt::blue), nullptr,
                                                             QRectF(n % 1300, n % 1400, 9, 9))
                                          ->control()
                                          ->release();
                              }},
                    CrowdCase{"NewMargin", [](SiteTable& table,
                                              std::vector<WindowlessSite*>&) { table.setClientMargin(3); }}),
    platform::testing::caseName);

// The magnifier's table is large enough to find its sites through its grid and follows the map's flags.
struct CrowdFollowingTest : TableFixture {
    // The fixture's own `table` is the follower here. This leader is destroyed before it, which a
    // follower has to bear.
    SiteTable leader{[] {}};
    ~CrowdFollowingTest() override {
        for (WindowlessSite* site : leader.backToFront())
            site->destroy();
    }
};

TEST_F(CrowdFollowingTest, APaintOfPartShowsTheFlagsOfTheRunItFollows) {
    constexpr std::size_t count = 6000;
    leader.setScaleMode(ScaleMode::Pixels);
    std::vector<WindowlessSite*> sites, leaderSites;
    for (std::size_t n = 0; n < count; ++n) {
        // Scatters the sites without random numbers: site 100 gets x = 3700 % 1300 = 1100 and y =
        // 5300 % 1400 = 1100.
        sites.push_back(add(QRectF(double(n * 37 % 1300), double(n * 53 % 1400), 12, 12)));
        // The leader's sites all lie in one spot, since only their flags count. A follower that
        // took its places from the leader would find nothing in the area below.
        leaderSites.push_back(
            WindowlessSite::create(leader, new TestGlyph(Qt::blue), nullptr, QRectF(0, 0, 1, 1)));
        leaderSites.back()->control()->release();
    }
    // Written in place and then reported, as a pass does; every third site is left visible.
    std::uint8_t* run = leader.runVisible(leaderSites.front()->id());
    for (std::size_t n = 0; n < count; ++n)
        run[n] = n % 3 == 0;
    leader.runVisibleWritten(true);
    ASSERT_TRUE(table.followRunVisible(sites.front()->id(), count, leader, leaderSites.front()->id()));

    const QRect area(100, 100, 150, 130);
    std::vector<platform::com::IWindowlessControl*> expected;
    // Compares before it counts down, so the body sees 5999 down to 0 and the unsigned index never
    // goes below 0 inside it.
    for (std::size_t n = count; n-- > 0;) // front to back
        if (n % 3 == 0 && sites[n]->pixelRect().intersects(area))
            expected.push_back(sites[n]->control());
    // Without this, an area that held no visible site would let the comparisons pass on two empty
    // lists.
    ASSERT_FALSE(expected.empty());
    // The first paint of part after a change passes over every site; the later ones use the grid.
    for (int paint = 0; paint < 3; ++paint) {
        EXPECT_EQ(shown(area, false), expected) << "paint " << paint;
        // The loop's counter has the same name as the fixture's method, hence `this->`.
        this->paint();
    }
}

// The sanitizer build gives every site its own allocation, so a site used after it went is caught.
TEST(SiteTableDeathTest, TheSanitizerBuildReportsADanglingSite) {
    // Where sites share the pool's memory, a destroyed site's place is not a freed allocation of
    // its own, so the sanitizer would have nothing to report.
    if (!platform::ObjectPool::kEachObjectAlone)
        GTEST_SKIP() << "only the sanitizer build gives each site its own allocation";
    // This style runs the test program anew for the child instead of carrying on from a fork,
    // which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process that is expected to die at `setIndex`, the one use of the
    // site after `destroy`. The text must match what AddressSanitizer prints, so a crash of
    // another kind doesn't count.
    EXPECT_DEATH(
        {
            SiteTable table([] {});
            auto* glyph = new TestGlyph(Qt::red);
            WindowlessSite* site = WindowlessSite::create(table, glyph, nullptr, QRectF(0, 0, 5, 5));
            glyph->release();
            site->destroy();
            site->setIndex(3);
        },
        "heap-use-after-free");
}

} // namespace
