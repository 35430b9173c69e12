// The filter pass and its handlers in the real window, on a fixture in which each criterion alone
// decides at least one house.
#include "app/query/filterpass.h"
#include "app/query/sizepass.h"
#include "app/startup/tests/windowfixture.h"
#include "glyph/housesymbolref.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace brellix {
namespace {

using testing::AppFolder;
using testing::House;
using testing::sendMouse;

// Called with no argument, change is an empty std::function, and calling that would throw
// std::bad_function_call; hence the test before the call. House 1 is such a plain baseline.
House house(std::function<void(House&)> change = {}) {
    House h; // H, lot S, $150,000, 3 bedrooms, 2 full and 1 half bath, garage, no view, 2000 sq. ft., 1990
    if (change)
        change(h);
    return h;
}

// House i of the fixture is element i - 1; each differs from the baseline in one attribute.
const std::vector<House>& fixtureHouses() {
    // Built once, on the first call, and kept until the program ends, so the reference handed out
    // stays valid. Cases name houses by position: inserting one in the middle would shift the
    // numbers in the expected lists below.
    static const std::vector<House> houses = {
        house(),                                             // 1 baseline
        house([](House& h) { h.yearBuilt = 1980; }),         // 2
        house([](House& h) { h.yearBuilt = 2005; }),         // 3
        house([](House& h) { h.bedrooms = 0; }),             // 4
        house([](House& h) { h.bedrooms = 5; }),             // 5
        house([](House& h) { h.floorArea = 500; }),          // 6
        house([](House& h) { h.floorArea = 5500; }),         // 7
        house([](House& h) { h.askingPrice = "150500"; }),   // 8  P 150
        house([](House& h) { h.askingPrice = "150501"; }),   // 9  P 151
        house([](House& h) { h.askingPrice = "151500"; }),   // 10 P 152
        house([](House& h) { h.style = "C"; }),              // 11
        house([](House& h) { h.style = "M"; }),              // 12
        house([](House& h) { h.style = "h"; }),              // 13
        house([](House& h) { h.lotSize = "T"; }),            // 14
        house([](House& h) { h.lotSize = "L"; }),            // 15
        house([](House& h) { h.lotSize = ""; }),             // 16
        house([](House& h) { h.garage = false; }),           // 17
        house([](House& h) { h.view = true; }),              // 18
        house([](House& h) { h.askingPrice = "40000000"; }), // 19 P does not fit 16 bits
        house([](House& h) {                                 // 20
            // House 20 raises both bath counts at once, since one house serves two cases:
            // FullBaths at 4 and HalfBaths at 2 each leave it alone on the map.
            h.fullBaths = 4;
            h.halfBaths = 2;
        }),
    };
    return houses;
}

// Takes house numbers, counted from 1, and returns the remaining ones in ascending order. The
// order matters, because the tests compare whole vectors: allBut({19}) is 1 to 18 followed by 20.
// A number outside the fixture is ignored without notice.
std::vector<int> allBut(std::set<int> hidden) {
    std::vector<int> visible;
    for (int i = 1; i <= int(fixtureHouses().size()); ++i)
        if (!hidden.count(i))
            visible.push_back(i);
    return visible;
}

// One row of the filter table: set puts the controls into a state, and visible lists in ascending
// order the house numbers that must be left after the pass.
struct FilterCase {
    const char* name;
    std::function<void(FrmMain&)> set;
    std::vector<int> visible;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FilterCase. A failing row is then reported by its name.
void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << c.name;
}

// Gives the three style boxes one value: 0 is unchecked, 1 checked and 2 grayed. By the rows
// below, box 1 decides on "M" and box 2 on "C", and a grayed box lets its houses through as a
// checked one does.
void styleBoxes(FrmMain& f, int value) {
    for (int k = 0; k < 3; ++k)
        f.chkStyle(k).setValue(value);
}

// The lot boxes are separate members of the form and not a control array, hence the list of
// pointers. With all three at 0 only house 16 is left, whose empty lot size belongs to none of
// them.
void lotBoxes(FrmMain& f, int value) {
    for (pc::CheckBox* box : {f.chkTiny, f.chkStdard, f.chkLarge})
        box->setValue(value);
}

// Sets the ends one after the other without ordering them, so a row can ask for an inverted range.
// With 3000 and 2000 no floor area is both at least the left end and at most the right one, and
// the map must be empty.
void floorArea(FrmMain& f, std::int16_t left, std::int16_t right) {
    f.sliderFloorArea.setRangeLeft(left);
    f.sliderFloorArea.setRangeRight(right);
}

void price(FrmMain& f, std::int16_t left, std::int16_t right) {
    f.sliderPrice.setRangeLeft(left);
    f.sliderPrice.setRangeRight(right);
}

// The houses whose P is 150. House 8 is among them because $150,500 rounds down to the even 150,
// while $150,501 gives 151 and $151,500 rounds up to the even 152. That leaves out houses 9 and
// 10, and house 19 as well.
const std::vector<int> kBaselineAndPrice150 = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 20};

class FilterPassTest : public testing::SharedWindowTest<FilterCase, fixtureHouses> {};

TEST_P(FilterPassTest, ShowsExactlyTheHousesThatPass) {
    // The row changes the controls first and the pass is then called outright, so the outcome
    // doesn't hang on whether a setter raises a handler by itself.
    GetParam().set(*form);
    applyFilters(*form);
    EXPECT_EQ(testing::visibleHouses(*form), GetParam().visible);
}

// Both ends of a range count as inside it: a year threshold of 1990 keeps the 1990 houses, and a
// lower floor area of 2000 hides only the 500 sq. ft. house. House 19 is in no expected list, not
// even with the price range opened to the full 16 bits. House 13 outlives NoStyle because its
// lower-case "h" belongs to no style box.
INSTANTIATE_TEST_SUITE_P(
    Controls, FilterPassTest,
    ::testing::Values(
        FilterCase{"StartUp", [](FrmMain&) {}, allBut({19})},
        FilterCase{"YearAtLowerEnd", [](FrmMain& f) { f.sliderYearBuilt->setValue(1990); }, allBut({2, 19})},
        FilterCase{"YearAtTop", [](FrmMain& f) { f.sliderYearBuilt->setValue(2005); }, {3}},
        FilterCase{"Bedrooms", [](FrmMain& f) { f.sliderBedrooms->setValue(3); }, allBut({4, 19})},
        FilterCase{"BedroomsAtTop", [](FrmMain& f) { f.sliderBedrooms->setValue(5); }, {5}},
        FilterCase{"FullBaths", [](FrmMain& f) { f.sliderFullBaths->setValue(4); }, {20}},
        FilterCase{"HalfBaths", [](FrmMain& f) { f.sliderHalfBaths->setValue(2); }, {20}},
        FilterCase{"FloorAreaLowerEnd", [](FrmMain& f) { floorArea(f, 500, 500); }, {6}},
        FilterCase{"FloorAreaUpperEnd", [](FrmMain& f) { floorArea(f, 5500, 5500); }, {7}},
        FilterCase{"FloorAreaAboveSmall", [](FrmMain& f) { floorArea(f, 2000, 5500); }, allBut({6, 19})},
        FilterCase{"FloorAreaInverted", [](FrmMain& f) { floorArea(f, 3000, 2000); }, {}},
        FilterCase{"Price150", [](FrmMain& f) { price(f, 150, 150); }, kBaselineAndPrice150},
        FilterCase{"Price152", [](FrmMain& f) { price(f, 152, 152); }, {10}},
        FilterCase{"PriceInverted", [](FrmMain& f) { price(f, 200, 100); }, {}},
        FilterCase{"PriceWholeRange", [](FrmMain& f) { price(f, -32768, 32767); }, allBut({19})},
        FilterCase{"NoStyle", [](FrmMain& f) { styleBoxes(f, 0); }, {13}},
        FilterCase{"NoCondo", [](FrmMain& f) { f.chkStyle(2).setValue(0); }, allBut({11, 19})},
        FilterCase{"NoMobile", [](FrmMain& f) { f.chkStyle(1).setValue(0); }, allBut({12, 19})},
        FilterCase{"GrayedStyles", [](FrmMain& f) { styleBoxes(f, 2); }, allBut({19})},
        FilterCase{"NoLotSize", [](FrmMain& f) { lotBoxes(f, 0); }, {16}},
        FilterCase{"NoTiny", [](FrmMain& f) { f.chkTiny->setValue(0); }, allBut({14, 19})},
        FilterCase{"NoLarge", [](FrmMain& f) { f.chkLarge->setValue(0); }, allBut({15, 19})},
        FilterCase{"GrayedLotSizes", [](FrmMain& f) { lotBoxes(f, 2); }, allBut({19})},
        FilterCase{"GarageWanted", [](FrmMain& f) { f.optGarageYes->setValue(true); }, allBut({17, 19})},
        FilterCase{"GarageNotWanted", [](FrmMain& f) { f.optGarageNo->setValue(true); }, {17}},
        FilterCase{"ViewWanted", [](FrmMain& f) { f.optViewYes->setValue(true); }, {18}},
        FilterCase{"ViewNotWanted", [](FrmMain& f) { f.optViewNo->setValue(true); }, allBut({18, 19})},
        FilterCase{"DoesntMatterAgain",
                   [](FrmMain& f) {
                       // No garage together with a view would leave no house at all, since house
                       // 17 has no view and house 18 has a garage. Both options then go back to
                       // the neutral choice, which must undo the two restrictions completely.
                       f.optGarageNo->setValue(true);
                       f.optViewYes->setValue(true);
                       f.optGarageEither->setValue(true);
                       f.optViewEither->setValue(true);
                   },
                   allBut({19})},
        FilterCase{"ThresholdBeatsBoxes",
                   [](FrmMain& f) {
                       // Criteria are joined by "and": grayed boxes let every style through, yet
                       // the year threshold of 2005 still hides each house but the one built in
                       // 2005.
                       f.sliderYearBuilt->setValue(2005);
                       styleBoxes(f, 2);
                   },
                   {3}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// Opens and shows a fresh window for each test, because these tests drag, click and press keys and
// would otherwise inherit each other's control states.
class FilterWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The map and the houses have to be in the folder before the window is opened on it, as
        // the window loads them when it opens.
        folder.writeMap();
        folder.writeHouses(fixtureHouses());
        form = testing::openWindow(folder);
        form->show();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no mouse or key event
        // is sent to a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Declared before form and therefore destroyed after it: the window is gone before the folder
    // it was opened on.
    AppFolder folder;
    std::unique_ptr<FrmMain> form;
};

TEST_F(FilterWindowTest, DraggingThePriceThumbUpdatesTheLabelAndTheMapAtEveryStep) {
    QWidget* thumb = testing::priceSliderThumb(*form, "picRight");
    ASSERT_NE(thumb, nullptr);
    sendMouse(thumb, QEvent::MouseButtonPress, QPointF(2, 5), Qt::LeftButton, Qt::LeftButton);
    // The label before the first move, so that step 0 too must show a change and not merely a
    // well-formed text.
    std::string lastLabel = form->lblPriceHigh->caption().toStdString();
    for (int step = 0; step < 12; ++step) {
        // Each move puts the thumb's left edge 8 pixels left of where it is.
        sendMouse(thumb, QEvent::MouseMove, QPointF(-8, 5), Qt::NoButton, Qt::LeftButton);
        // The test doesn't fix how many thousands 8 pixels are worth. It reads the end back from
        // the slider and derives both the label and the expected houses from it.
        const std::int16_t right = form->sliderPrice.rangeRight();
        EXPECT_EQ(form->lblPriceHigh->caption().toStdString(), "$ " + std::to_string(right) + ",000");
        EXPECT_NE(form->lblPriceHigh->caption().toStdString(), lastLabel) << "step " << step;
        lastLabel = form->lblPriceHigh->caption().toStdString();
        // With the upper end at 152 or more every house but 19 passes, as 152 is the highest P
        // that fits. Below 150 nothing is left, because no house of the fixture has a lower P.
        const std::vector<int> expected = right >= 152   ? allBut({19})
                                          : right >= 150 ? allBut({9, 10, 19})
                                                         : std::vector<int>{};
        EXPECT_EQ(testing::visibleHouses(*form), expected) << "upper end " << right;
    }
    sendMouse(thumb, QEvent::MouseButtonRelease, QPointF(-8, 5), Qt::LeftButton, Qt::NoButton);
    // Makes sure the twelve moves went far enough. Had the thumb stopped earlier, the loop would
    // have passed without ever reaching the empty map.
    EXPECT_LT(form->sliderPrice.rangeRight(), 150);
    EXPECT_TRUE(testing::visibleHouses(*form).empty());
}

TEST_F(FilterWindowTest, FloorAreaLabelsReadTheSlider) {
    QWidget* thumb = testing::floorAreaSliderThumb(*form, "picLeft");
    ASSERT_NE(thumb, nullptr);
    sendMouse(thumb, QEvent::MouseButtonPress, QPointF(2, 5), Qt::LeftButton, Qt::LeftButton);
    sendMouse(thumb, QEvent::MouseMove, QPointF(40, 5), Qt::NoButton, Qt::LeftButton);
    sendMouse(thumb, QEvent::MouseButtonRelease, QPointF(40, 5), Qt::LeftButton, Qt::NoButton);
    // The value depends on the slider's width in pixels, so it is read back instead of being
    // written into the test. The next check demands more than 500, without which house 6 would
    // rightly stay visible.
    const std::int16_t left = form->sliderFloorArea.rangeLeft();
    EXPECT_GT(left, 500);
    EXPECT_EQ(form->lblFloorAreaLow->caption().toStdString(), std::to_string(left));
    EXPECT_EQ(form->lblFloorAreaHigh->caption().toStdString(), "5500");
    // Up to 2000 the lower end hides only the 500 sq. ft. house, besides house 19. Beyond 2000 the
    // baseline area falls out too and house 7 with 5500 is the one left.
    EXPECT_EQ(testing::visibleHouses(*form), left <= 2000 ? allBut({6, 19}) : std::vector<int>{7});
}

TEST_F(FilterWindowTest, KeyboardOnTheBedroomsSliderUpdatesItsLabelAndTheMap) {
    form->sliderBedrooms->setFocus();
    // Three steps from 0 reach 3, the baseline's count, so that only house 4 with no bedrooms
    // drops out. The test never calls applyFilters: the map can only have changed through the
    // slider's own handler.
    QTest::keyClick(form->sliderBedrooms, Qt::Key_Right);
    QTest::keyClick(form->sliderBedrooms, Qt::Key_Right);
    QTest::keyClick(form->sliderBedrooms, Qt::Key_Right);
    EXPECT_EQ(form->lblBedrooms->caption(), QStringLiteral("3"));
    EXPECT_EQ(testing::visibleHouses(*form), allBut({4, 19}));
    QTest::keyClick(form->sliderBedrooms, Qt::Key_End);
    EXPECT_EQ(form->lblBedrooms->caption(), QStringLiteral("5"));
    EXPECT_EQ(testing::visibleHouses(*form), std::vector<int>{5});
}

TEST_F(FilterWindowTest, ClickingABoxOrAnOptionRunsThePassAndChangesNoLabel) {
    // Kept from before the clicks, to show that a pass started by a box or an option leaves the
    // slider labels as they were.
    const QString priceLow = form->lblPriceLow->caption();
    // The box starts checked, so one click clears it. It stays cleared during the next click, and
    // the view option then narrows the map further to house 18.
    QTest::mouseClick(&form->chkStyle(2), Qt::LeftButton);
    EXPECT_EQ(form->chkStyle(2).value(), 0);
    EXPECT_EQ(testing::visibleHouses(*form), allBut({11, 19}));
    QTest::mouseClick(form->optViewYes, Qt::LeftButton);
    EXPECT_EQ(testing::visibleHouses(*form), std::vector<int>{18});
    EXPECT_EQ(form->lblPriceLow->caption(), priceLow);
    EXPECT_EQ(form->lblBedrooms->caption(), QStringLiteral("0"));
}

// One row of the size table: boxes holds the indexes of the chkSize boxes that are to be checked,
// and all others are to be clear.
struct SizeCase {
    const char* name;
    std::vector<int> boxes;
    std::vector<double> sizes; // for houses 1, 4 and 6 of the fixture
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

// The rows click the boxes, so the window is shown.
class SymbolSizeWindowTest : public testing::SharedWindowTest<SizeCase, fixtureHouses, true> {};

TEST_P(SymbolSizeWindowTest, ShowBoxesSizeBothGlyphsAndLeaveVisibilityAlone) {
    // Taken before any box is clicked and compared at the end, so the test holds whatever the
    // filter state of the window is.
    const std::vector<int> visibleBefore = testing::visibleHouses(*form);
    for (int k = 0; k < 5; ++k) {
        const bool wanted =
            std::find(GetParam().boxes.begin(), GetParam().boxes.end(), k) != GetParam().boxes.end();
        // A click toggles, so only a box in the wrong state is clicked. This brings the window to
        // the row's set of boxes from whatever state it is in.
        if (wanted != (form->chkSize(k).value() == 1))
            QTest::mouseClick(&form->chkSize(k), Qt::LeftButton);
    }
    // These numbers must keep the order of SizeCase::sizes, which is read by the same index n. The
    // three houses differ in bedrooms and floor area: 3 and 2000, 0 and 2000, 3 and 500.
    const int houses[] = {1, 4, 6};
    for (int n = 0; n < 3; ++n) {
        const int i = houses[n];
        EXPECT_DOUBLE_EQ(glyph::HouseSymbolRef(form->houseSymbol(i).dispatch()).symbolSize(),
                         GetParam().sizes[n])
            << "house " << i;
        EXPECT_DOUBLE_EQ(glyph::HouseSymbolRef(form->zoomSymbol(i).dispatch()).symbolSize(),
                         GetParam().sizes[n])
            << "house " << i;
    }
    // House 19 is hidden by the price test and is sized all the same.
    EXPECT_FALSE(form->houseSymbol(19).isVisible());
    EXPECT_EQ(testing::visibleHouses(*form), visibleBefore);
}

// A size is the mean of the checked terms divided by 4, the floor area counting in thousands. For
// BedroomsAndFloor house 1 has terms 3 and 2, mean 2.5, size 0.625; house 6 has 3 and 0.5, mean
// 1.75, size 0.4375. A standard lot counts 2, hence 0.5 for all three under LotSize. With no box
// checked the size is 1.
INSTANTIATE_TEST_SUITE_P(Boxes, SymbolSizeWindowTest,
                         ::testing::Values(SizeCase{"StartUp", {0}, {0.75, 0.0, 0.75}},
                                           SizeCase{"None", {}, {1.0, 1.0, 1.0}},
                                           SizeCase{"BedroomsAndFloor", {0, 4}, {0.625, 0.25, 0.4375}},
                                           SizeCase{"LotSize", {3}, {0.5, 0.5, 0.5}},
                                           SizeCase{"AllFive", {0, 1, 2, 3, 4}, {0.5, 0.35, 0.425}}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                             return std::string(info.param.name);
                         });

// The two glyphs of a house share what a pass wrote, yet each is an instance of its own.
TEST_F(FilterWindowTest, AGlyphSetOnItsOwnAfterAPassLeavesItsTwinAlone) {
    ASSERT_TRUE(form->houseSymbol(1).isVisible() && form->zoomSymbol(1).isVisible());
    ASSERT_TRUE(form->houseSymbol(2).isVisible() && form->zoomSymbol(2).isVisible());
    // The zoom glyph is hidden for one house and the map glyph for the other, so a setting that
    // leaked to the twin would show in either direction.
    form->zoomSymbol(1).setVisible(false);
    form->houseSymbol(2).setVisible(false);
    EXPECT_TRUE(form->houseSymbol(1).isVisible());
    EXPECT_FALSE(form->zoomSymbol(1).isVisible());
    EXPECT_FALSE(form->houseSymbol(2).isVisible());
    EXPECT_TRUE(form->zoomSymbol(2).isVisible());
    form->sliderBedrooms->setValue(5); // a pass that hides every house but house 5
    applyFilters(*form);
    EXPECT_EQ(testing::visibleHouses(*form), std::vector<int>{5});
    // This second pass has to bring houses 1 and 2 back although one glyph of each was hidden by
    // hand: what was set on a single glyph doesn't outlast a pass.
    form->sliderBedrooms->setValue(0);
    applyFilters(*form);
    EXPECT_EQ(testing::visibleHouses(*form), allBut({19})); // as loaded
}

TEST_F(FilterWindowTest, AHiddenGlyphKeepsItsNewSizeWhenShownAgain) {
    // House 4 has no bedrooms, so the threshold hides it before the size changes. Its size at
    // start-up is 0, which tells it apart from the 0.25 expected after the click: terms 0 and 2,
    // mean 1, over 4.
    form->sliderBedrooms->setValue(3);
    applyFilters(*form);
    ASSERT_FALSE(form->houseSymbol(4).isVisible());
    QTest::mouseClick(&form->chkSize(3), Qt::LeftButton); // Bedrooms and Lot Size: house 4 has 0 and "S"
    EXPECT_DOUBLE_EQ(glyph::HouseSymbolRef(form->houseSymbol(4).dispatch()).symbolSize(), 0.25);
    form->sliderBedrooms->setValue(0);
    applyFilters(*form);
    EXPECT_TRUE(form->houseSymbol(4).isVisible());
    EXPECT_DOUBLE_EQ(glyph::HouseSymbolRef(form->houseSymbol(4).dispatch()).symbolSize(), 0.25);
    EXPECT_DOUBLE_EQ(glyph::HouseSymbolRef(form->zoomSymbol(4).dispatch()).symbolSize(), 0.25);
}

// The map's description counts only what a sighted user sees: houses under the Details panel or
// beyond the box's edge match, but are said apart.
TEST(MapDescription, CountsTheHousesOutOfSightApart) {
    AppFolder folder;
    folder.writeMap();
    // The second house lies under the Details panel and the third beyond the edge. Both match the
    // filters as loaded, so they count as out of sight and not as filtered out.
    folder.writeHouses({house(), house([](House& h) { h.y = 40; }), house([](House& h) {
                            h.x = 630;
                            h.style = "C";
                        })});
    auto form = testing::openWindow(folder);
    EXPECT_EQ(form->picMap->accessibleDescription(),
              QStringLiteral("1 of 3 houses shown, 2 more out of sight under the Details panel or beyond the "
                             "map's edge"));
    form->chkStyle(2).click(); // the condo beyond the edge hidden by its box
    EXPECT_EQ(form->picMap->accessibleDescription(),
              QStringLiteral("1 of 3 houses shown, 1 more out of sight under the Details panel or beyond the "
                             "map's edge"));
    // Clearing box 0 hides the two remaining houses, the one in sight and the one under the panel.
    // With nobody left out of sight the second half of the sentence has to go entirely, not read
    // "0 more".
    form->chkStyle(0).click();
    EXPECT_EQ(form->picMap->accessibleDescription(), QStringLiteral("0 of 3 houses shown"));
}

// More houses than one call of the glyph class sizes, in a count that leaves a part of a call at the end:
// every glyph of both arrays gets its own house's size, and its container where the glyph now paints.
TEST(SymbolSizesOfManyHouses, EveryGlyphPairGetsItsHousesSize) {
    std::vector<House> houses;
    for (int i = 1; i <= 1100; ++i)
        houses.push_back(house([i](House& h) {
            // The two counts repeat with periods 7 and 5, so a pair of values comes back only
            // after 35 houses. A glyph that got its neighbour's size would be noticed.
            h.bedrooms = i % 7;
            h.fullBaths = i % 5;
        }));
    AppFolder folder;
    folder.writeMap();
    folder.writeHouses(houses);
    auto form = testing::openWindow(folder);
    // Where the container holds that a glyph paints, wherever it holds it, is what the glyph answers.
    const auto expectAreas = [&](const pc::SiteArray& glyphs) {
        // Counts the glyphs for which the container holds an area at all. The others are skipped,
        // and the check after the loop keeps the comparison from passing with nothing compared.
        int known = 0;
        for (int i = 1; i <= int(houses.size()); ++i) {
            const pc::WindowlessSite& site = glyphs(i);
            QRect held, heldOpaque, painted, opaque;
            if (!site.table().knownArea(site.id(), held, heldOpaque))
                continue;
            ++known;
            // Asks the glyph itself, at its present pixel size, for the painted and the opaque
            // rectangle. Both must equal what the container's table holds; after a resize, a stale
            // entry would differ here.
            const auto coverage = platform::com::ComPtr<platform::com::IWindowlessControl>(site.control())
                                      .as<platform::com::IWindowlessCoverage>();
            coverage->paintedArea(site.pixelRect().size(), painted, opaque);
            ASSERT_EQ(held, painted) << glyphs.name() << "(" << i << ")";
            ASSERT_EQ(heldOpaque, opaque) << glyphs.name() << "(" << i << ")";
        }
        EXPECT_GT(known, 0) << glyphs.name();
    };
    // A failing ASSERT returns from this lambda only, so the test goes on with its next step.
    // Sizes are compared exactly, which works because the expected values are whole numbers
    // divided by 4 or 8.
    const auto expectSizes = [&](auto sizeOf) {
        for (int i = 1; i <= int(houses.size()); ++i) {
            ASSERT_EQ(glyph::HouseSymbolRef(form->houseSymbol(i).dispatch()).symbolSize(), sizeOf(i))
                << "house " << i;
            ASSERT_EQ(glyph::HouseSymbolRef(form->zoomSymbol(i).dispatch()).symbolSize(), sizeOf(i))
                << "house " << i;
        }
        expectAreas(form->houseSymbol);
        expectAreas(form->zoomSymbol);
    };
    expectSizes([](int i) { return (i % 7) / 4.0; }); // Bedrooms alone, as loaded
    // Bedrooms and full baths together: the mean of two terms over 4 is their sum over 8. House 9
    // has 2 and 4, which gives 0.75.
    form->chkSize(1).click();
    expectSizes([](int i) { return double(i % 7 + i % 5) / 8.0; });
    // Clears both boxes again, which leaves none checked, and every glyph must return to size 1
    // whatever its house.
    form->chkSize(0).click();
    form->chkSize(1).click();
    expectSizes([](int) { return 1.0; });
}

} // namespace
} // namespace brellix
