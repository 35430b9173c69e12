// The map by keys: the arrows move the magnifier exactly as a left-button drag to the new corner
// does, Enter and Space show the nearest shown house exactly as a click on its glyph does.
#include "app/magnifier/magnifier.h"
#include "app/magnifier/mapkeys.h"
#include "app/magnifier/nearesthouse.h"
#include "app/startup/tests/windowfixture.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace brellix {
namespace {

using testing::AppFolder;
using testing::House;

House house(std::int64_t x, std::int64_t y, const char* style, const char* price) {
    House h;
    h.x = x;
    h.y = y;
    h.style = style;
    h.askingPrice = price;
    return h;
}

// 1 and 2 are houses far apart; 3, a condo, stands between 1 and the corner (200, 200) the tests use,
// above and left of it, where the magnifier does not cover their glyphs.
const std::vector<House>& fixtureHouses() {
    // Position in the list fixes the house number, counted from 1: house 3 is the entry at index
    // 2, priced 350000. Reordering the entries breaks the numbers in EnterCase and in the table of
    // distances.
    static const std::vector<House> houses = {house(130, 140, "H", "150000"), house(300, 300, "H", "250000"),
                                              house(160, 160, "C", "350000"), house(420, 90, "M", "90000")};
    return houses;
}

// This fixture and the two parameterized classes derived from it are separate suites, and each
// runs the static set-up and tear-down once. The data folder is thus written once per suite, while
// each test opens its own windows on it.
class MapKeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new AppFolder;
        folder->writeMap();
        folder->writeHouses(fixtureHouses());
    }
    static void TearDownTestSuite() { delete folder; }

    // Activates the window and focuses its map before a key is sent, so that a later check of the
    // focus widget tests what the key did, not how the window opened. A failed activation is
    // recorded, yet the form is still returned.
    static std::unique_ptr<FrmMain> shownWindow() {
        auto form = testing::openWindow(*folder);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->picMap->setFocus(Qt::TabFocusReason);
        return form;
    }

    // Everything a drag changes.
    struct MagnifierState {
        QRectF zoomMap, imgZoom;
        std::int16_t xpos, ypos;
        std::vector<QPointF> glyphs;
        bool operator==(const MagnifierState&) const = default;
    };
    // Takes in every magnified glyph as well as the frame, so a key that moved the magnifier but
    // left one glyph behind would make the states differ.
    static MagnifierState stateOf(const FrmMain& form) {
        MagnifierState s{form.zoomMap->extent(), form.imgZoom->extent(), form.xpos, form.ypos, {}};
        for (int i = 1; i <= form.houseCount(); ++i)
            s.glyphs.push_back(form.zoomSymbol(i).extent().topLeft());
        return s;
    }
    static std::vector<QString> details(const FrmMain& form) {
        std::vector<QString> texts;
        for (int k = 0; k < 10; ++k)
            texts.push_back(form.lblDetails(k).caption());
        return texts;
    }

    static AppFolder* folder;
};
AppFolder* MapKeysTest::folder = nullptr;

struct ArrowCase {
    const char* name;
    // Empty means no drag first; the corner then starts at (0, 0), which is why a single Right
    // expects (1, 0).
    std::optional<QPointF> draggedTo; // before the key
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QPointF corner;
};

void PrintTo(const ArrowCase& c, std::ostream* out) {
    *out << c.name;
}

class MapArrows : public MapKeysTest, public ::testing::WithParamInterface<ArrowCase> {};

// Two windows take the same optional drag; then one gets the key and the other a drag straight to
// the expected corner. Comparing them covers everything in MagnifierState, and the check against
// c.corner pins the result to a known point.
TEST_P(MapArrows, MoveTheCornerAsADragToThere) {
    const ArrowCase& c = GetParam();
    auto byKey = shownWindow();
    auto byDrag = shownWindow();
    if (c.draggedTo) {
        for (FrmMain* form : {byKey.get(), byDrag.get()})
            picMapMouseMove(*form, pc::kLeftButton, 0, float(c.draggedTo->x()), float(c.draggedTo->y()));
    }
    QTest::keyClick(byKey->picMap, c.key, c.modifiers);
    picMapMouseMove(*byDrag, pc::kLeftButton, 0, float(c.corner.x()), float(c.corner.y()));
    EXPECT_EQ(byKey->zoomMap->extent().topLeft(), c.corner);
    EXPECT_TRUE(stateOf(*byKey) == stateOf(*byDrag));
    EXPECT_EQ(byKey->focusWidget(), byKey->picMap) << "the arrows keep the focus on the map";
}

// A plain arrow moves the corner by 1, with Shift by 10: from (100, 50), Shift and Right give 110.
// Negative corners are accepted, as Shift and Left take 5 to -5. The last case starts at 32767,
// the largest int16_t, where one more step would not fit.
INSTANTIATE_TEST_SUITE_P(
    EachArrow, MapArrows,
    ::testing::Values(ArrowCase{"Right", std::nullopt, Qt::Key_Right, Qt::NoModifier, {1, 0}},
                      ArrowCase{"Down", std::nullopt, Qt::Key_Down, Qt::NoModifier, {0, 1}},
                      ArrowCase{"LeftPastTheEdge", std::nullopt, Qt::Key_Left, Qt::NoModifier, {-1, 0}},
                      ArrowCase{"UpAfterADrag", QPointF(100, 50), Qt::Key_Up, Qt::NoModifier, {100, 49}},
                      ArrowCase{"ShiftRight", QPointF(100, 50), Qt::Key_Right, Qt::ShiftModifier, {110, 50}},
                      ArrowCase{"ShiftUp", QPointF(100, 50), Qt::Key_Up, Qt::ShiftModifier, {100, 40}},
                      ArrowCase{"ShiftLeft", QPointF(5, 5), Qt::Key_Left, Qt::ShiftModifier, {-5, 5}},
                      ArrowCase{"ShiftDown", QPointF(5, 5), Qt::Key_Down, Qt::ShiftModifier, {5, 15}},
                      // Held at the 16-bit edge, as a drag to there is.
                      ArrowCase{
                          "RightAtTheLimit", QPointF(32767, 5), Qt::Key_Right, Qt::NoModifier, {32767, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

struct EnterCase {
    const char* name;
    Qt::Key key;
    bool condosShown;
    int house; // shown in the details panel
};

void PrintTo(const EnterCase& c, std::ostream* out) {
    *out << c.name;
}

class MapEnter : public MapKeysTest, public ::testing::WithParamInterface<EnterCase> {};

// With the corner at (200, 200): the condo's glyph centre is nearest; hidden, house 1's is.
TEST_P(MapEnter, ShowsTheNearestShownHouseAsAClickOnItsGlyph) {
    const EnterCase& c = GetParam();
    auto byKey = shownWindow();
    auto byClick = shownWindow();
    for (FrmMain* form : {byKey.get(), byClick.get()}) {
        if (!c.condosShown)
            form->chkStyle(2).click();
        // Squared distances from (200, 200) to the glyph centres are 23.5² + 19.5² = 932.5 for
        // house 3 and 53.5² + 39.5² = 4422.5 for house 1, so hiding the condo hands the choice to
        // house 1.
        picMapMouseMove(*form, pc::kLeftButton, 0, 200, 200);
    }
    QTest::keyClick(byKey->picMap, c.key);
    // Names the expected price outright, "$350000" for house 3, because comparing the two windows
    // alone would also succeed if both panels stayed empty.
    EXPECT_EQ(byKey->lblDetails(1).caption().toStdString(),
              "$" + fixtureHouses()[std::size_t(c.house - 1)].askingPrice);
    EXPECT_TRUE(byKey->houseDetails->isVisible());

    const QPoint centre = byClick->houseSymbol(c.house).pixelRect().center();
    // A magnifier over the centre could take the click in place of the map, and the comparison
    // below would then prove nothing.
    ASSERT_FALSE(byClick->zoomMap->geometry().contains(centre));
    QTest::mouseClick(byClick->picMap, Qt::LeftButton, {}, centre);
    EXPECT_EQ(details(*byKey), details(*byClick));
    EXPECT_EQ(byKey->houseDetails->isVisible(), byClick->houseDetails->isVisible());
    EXPECT_TRUE(stateOf(*byKey) == stateOf(*byClick)) << "Enter does not move the magnifier";
}

INSTANTIATE_TEST_SUITE_P(Keys, MapEnter,
                         ::testing::Values(EnterCase{"Return", Qt::Key_Return, true, 3},
                                           EnterCase{"Enter", Qt::Key_Enter, true, 3},
                                           EnterCase{"Space", Qt::Key_Space, true, 3},
                                           EnterCase{"ReturnWithTheCondoHidden", Qt::Key_Return, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapKeysTest, EnterWithNoHouseShownDoesNothing) {
    auto form = shownWindow();
    // A house whose style box is unchecked fails the pass, so clearing all three boxes hides the
    // whole fixture; the assertion confirms this before the key is sent.
    for (int k = 0; k < 3; ++k)
        form->chkStyle(k).click();
    ASSERT_TRUE(testing::visibleHouses(*form).empty());
    QTest::keyClick(form->picMap, Qt::Key_Return);
    EXPECT_FALSE(form->houseDetails->isVisible());
    EXPECT_FALSE(form->lblDetailsHead(0).isEnabled());
    EXPECT_EQ(details(*form), std::vector<QString>(10));
}

TEST_F(MapKeysTest, NearestIsMeasuredToTheGlyphCentre) {
    auto form = testing::openWindow(*folder);
    // Every glyph is 33 × 41 at its house's corner: the centres are house 1's (146.5, 160.5), house 3's
    // (176.5, 180.5) and house 4's (436.5, 110.5).
    for (int i = 1; i <= 4; ++i) {
        const House& h = fixtureHouses()[std::size_t(i - 1)];
        // The distances worked out below hold only for these extents, so a changed glyph size
        // stops the test here.
        ASSERT_EQ(form->houseSymbol(i).extent(), QRectF(qreal(h.x), qreal(h.y), 33, 41)) << "house " << i;
    }
    // In the tie both centres lie 15 across and 10 vertically from (161.5, 170.5), a squared
    // distance of 325 each.
    const struct {
        QPointF point;
        int nearest;
        const char* why;
    } cases[] = {
        {{436, 132}, 4, "just below house 4's glyph"},
        {{0, 0}, 1, "the top left"},
        {{640, 702}, 2, "the bottom right"},
        // 21.5² + 0.5² = 462.5 against 8.5² + 20.5² = 492.5; to the corners house 3's (160, 160) is nearest.
        {{168, 160}, 1, "house 1's centre is nearer than house 3's"},
        {{161.5, 170.5}, 3, "as near to the centres of 1 and 3: the later glyph, in front, wins"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearestShownHouse(*form, c.point), c.nearest) << c.why;
    // Takes houses 1 and 2 out, so the point (0, 0), which gave house 1 above, now falls to house
    // 3, whose centre is nearer than house 4's.
    form->chkStyle(0).click(); // houses hidden
    EXPECT_EQ(nearestShownHouse(*form, QPointF(0, 0)), 3);
}

} // namespace
} // namespace brellix
