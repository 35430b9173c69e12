// The magnifier and the details panel in the real window.
#include "app/magnifier/detailspanel.h"
#include "app/magnifier/magnifier.h"
#include "app/query/filterpass.h"
#include "app/startup/tests/windowfixture.h"
#include "glyph/housesymbolref.h"

#include <QTest>

#include <gtest/gtest.h>

namespace brellix {
namespace {

using testing::AppFolder;
using testing::House;

// Only the position is set; the other fields keep the defaults of House, which some of the
// expected values below rely on.
House at(std::int64_t x, std::int64_t y) {
    House h;
    h.x = x;
    h.y = y;
    return h;
}

// The point of a glyph that must lie on its house's place in the enlarged map.
QPointF corner(const pc::WindowlessSite& site) {
    return {site.left(), site.top()};
}

// Each test opens its own window on its own folder. The folder is declared before the form, so it
// is destroyed after it and outlives the window.
class MagnifierTest : public ::testing::Test {
protected:
    // The files must be written before the window is opened on the folder.
    void open(const std::vector<House>& houses) {
        folder.writeMap();
        folder.writeHouses(houses);
        form = testing::openWindow(folder);
    }
    // Calls the handler directly, so one call is a whole move and no glyph can take the press
    // instead.
    void drag(float x, float y) { picMapMouseMove(*form, pc::kLeftButton, 0, x, y); }

    AppFolder folder;
    std::unique_ptr<FrmMain> form;
};

// The window opens at level 2: the 640 × 702 image measures 1280 × 1404, and the house at (120,
// 60) has its glyph at (240, 120).
TEST_F(MagnifierTest, StartsAtTheMapCornerWithTheGlyphsAtTwiceTheirPositions) {
    open({at(120, 60), at(0, 0)});
    EXPECT_EQ(form->zoomMap->extent(), QRectF(0, 0, 152, 136));
    EXPECT_EQ(form->imgZoom->extent(), QRectF(0, 0, 1280, 1404));
    EXPECT_EQ(form->originalZoomWidth, 640);
    EXPECT_EQ(form->originalZoomHeight, 702);
    EXPECT_EQ(corner(form->zoomSymbol(1)), QPointF(240, 120));
    EXPECT_EQ(corner(form->zoomSymbol(2)), QPointF(0, 0));
    // The size tests count their steps from this 1.
    EXPECT_EQ(form->zoomSize, 1);
}

TEST_F(MagnifierTest, FirstDragPutsTheCornerAtThePointerAndShiftsTheContent) {
    open({at(120, 60)});
    drag(100, 50);
    EXPECT_EQ(form->zoomMap->extent().topLeft(), QPointF(100, 50));
    EXPECT_EQ(form->imgZoom->extent().topLeft(), QPointF(-200, -100));
    // The glyph started at (240, 120) and moves by (−200, −100), as the image does.
    EXPECT_EQ(corner(form->zoomSymbol(1)), QPointF(40, 20));
    EXPECT_EQ(form->xpos, 100);
    EXPECT_EQ(form->ypos, 50);
}

TEST_F(MagnifierTest, MovesWithoutTheLeftButtonAloneChangeNothing) {
    open({at(120, 60)});
    drag(100, 50);
    // Left together with right is in the list because the handler wants the left button alone.
    for (int button : {0, int(pc::kRightButton), pc::kLeftButton | pc::kRightButton, int(pc::kMiddleButton)})
        picMapMouseMove(*form, button, 0, 400, 300);
    EXPECT_EQ(form->zoomMap->extent().topLeft(), QPointF(100, 50));
    EXPECT_EQ(form->imgZoom->extent().topLeft(), QPointF(-200, -100));
    EXPECT_EQ(form->xpos, 100);
    EXPECT_EQ(form->ypos, 50);
}

// The second drag must start from the corner that the first one stored. The image goes from −200
// by another 2 × (100 − 300) = −400 to −600, and the glyph lands at 2 × (120 − 300) = −360.
TEST_F(MagnifierTest, ANewDragElsewhereReachesTheStateOfAContinuousOne) {
    open({at(120, 60)});
    drag(100, 50);
    drag(300, 200);
    EXPECT_EQ(form->zoomMap->extent().topLeft(), QPointF(300, 200));
    EXPECT_EQ(form->imgZoom->extent().topLeft(), QPointF(-600, -400));
    EXPECT_EQ(corner(form->zoomSymbol(1)), QPointF(-360, -280));
}

TEST_F(MagnifierTest, HiddenGlyphsMoveTooAndShowInTheirPlace) {
    House cheap = at(300, 250);
    House dear = at(320, 260);
    dear.askingPrice = "450000";
    open({cheap, dear});
    // At 200 the range leaves out the house for 450000; at 500, further down, it takes it in
    // again.
    form->sliderPrice.setRangeRight(200);
    applyFilters(*form);
    // If the glyph were shown here, the drag would prove nothing about hidden ones.
    ASSERT_FALSE(form->zoomSymbol(2).isVisible());
    drag(290, 240);
    form->sliderPrice.setRangeRight(500);
    applyFilters(*form);
    EXPECT_TRUE(form->zoomSymbol(2).isVisible());
    // 2 × (320 − 290) = 60 and 2 × (260 − 240) = 40: the glyph followed the drag while it was
    // hidden.
    EXPECT_EQ(corner(form->zoomSymbol(2)), QPointF(60, 40));
}

TEST_F(MagnifierTest, ZoomSizeGrowsAndShrinksByFiftyPixelsAStep) {
    open({at(120, 60)});
    drag(100, 50);
    form->sliderSize->setValue(4);
    sliderSizeClick(*form);
    // Three steps add 150 to each side: 152 becomes 302 and 136 becomes 286. The corner stays, and
    // so does the content.
    EXPECT_EQ(form->zoomMap->extent(), QRectF(100, 50, 302, 286));
    EXPECT_EQ(form->imgZoom->extent().topLeft(), QPointF(-200, -100));
    EXPECT_EQ(form->zoomSize, 4);
    // Back from 4 to 1 the steps are negative, and the same 150 pixels come off again.
    form->sliderSize->setValue(1);
    sliderSizeClick(*form);
    EXPECT_EQ(form->zoomMap->extent(), QRectF(100, 50, 152, 136));
    EXPECT_EQ(corner(form->zoomSymbol(1)), QPointF(40, 20));
    form->sliderSize->setValue(10);
    sliderSizeClick(*form);
    // Nine steps from size 1 add 450 pixels, which gives 602 × 586.
    EXPECT_EQ(form->zoomMap->extent().size(), QSizeF(602, 586));
}

TEST_F(MagnifierTest, ALevelChangeAfterADragKeepsImageAndGlyphsTogether) {
    open({at(120, 60)});
    drag(100, 50);
    form->sliderLevel->setValue(3);
    sliderLevelClick(*form);
    // At level 3 the image is 3 × 640 by 3 × 702 and begins at 3 × (−100, −50). The glyph lies at
    // 3 × (120 − 100) = 60 and 3 × (60 − 50) = 30, so the new level keeps the dragged corner.
    EXPECT_EQ(form->imgZoom->extent(), QRectF(-300, -150, 1920, 2106));
    EXPECT_EQ(corner(form->zoomSymbol(1)), QPointF(60, 30));
}

// The glyph's left goes to 240 − 2 × 32767 = −65294 and then back by 2 × (32767 − 100) = 65334 to
// 40. Single precision holds these whole numbers exactly, so nothing is lost on the way.
TEST_F(MagnifierTest, APointerFarOutsideSixteenBitsIsHeldAtTheEdge) {
    open({at(120, 60)});
    drag(40000, -50000);
    EXPECT_EQ(form->xpos, 32767);
    EXPECT_EQ(form->ypos, -32768);
    drag(100, 50);
    EXPECT_EQ(form->imgZoom->extent().topLeft(), QPointF(-200, -100));
    EXPECT_EQ(corner(form->zoomSymbol(1)), QPointF(40, 20));
}

// With no houses the range of glyphs to move runs from 1 to 0 and is empty; the image must move
// all the same.
TEST_F(MagnifierTest, WorksWithNoHouses) {
    open({});
    drag(100, 50);
    EXPECT_EQ(form->zoomMap->extent().topLeft(), QPointF(100, 50));
    EXPECT_EQ(form->imgZoom->extent().topLeft(), QPointF(-200, -100));
}

// The rendered magnifier: the enlarged map's grid lines and each glyph's corner meet where the
// house stands on the map, at twice the distance from the magnifier's corner.
TEST_F(MagnifierTest, GlyphsLieOnTheirHousesInTheRenderedEnlargement) {
    // The second house lies at 2 × (400 − 150) = 500, beyond the magnifier's width of 152, so only
    // its position is checked and not its pixels.
    open({at(200, 300), at(400, 400)});
    drag(150, 250);
    const QImage picture = form->zoomMap->grab().toImage();
    // The picture takes in the whole widget, so positions in the magnifier are counted from the
    // corner of its client area.
    const QPoint client = form->zoomMap->clientRect().topLeft();
    // Map column 200 and row 300 are grid lines: at level 2 they start at 2 × (200 − 150), 2 × (300 − 250).
    const QColor line = picture.pixelColor(client + QPoint(100, 60));
    // Three pixels to the left of the line the map must be light again. Row 60 lies above the
    // first glyph, which starts at row 100 and would otherwise cover the line.
    const QColor beside = picture.pixelColor(client + QPoint(97, 60));
    EXPECT_LT(line.value(), 140) << "no grid line at magnifier x 100";
    EXPECT_GT(beside.value(), 180) << "grid line too wide or moved";
    for (int i = 1; i <= 2; ++i) {
        const HouseRecord& h = form->houses()[std::size_t(i)];
        EXPECT_EQ(corner(form->zoomSymbol(i)), QPointF(2 * (h.X - 150), 2 * (h.Y - 250))) << "house " << i;
    }
    // The first house's glyph is drawn in the pixels of its box, green.
    const QRect box = form->zoomSymbol(1).pixelRect();
    EXPECT_EQ(box.topLeft(), client + QPoint(100, 100));
    const QColor fill = picture.pixelColor(box.center());
    EXPECT_GT(fill.green(), fill.red() + 40) << "no glyph at the house";
}

// One variation of a common house, with the ten captions it must give in label order.
struct DetailsCase {
    const char* name;
    std::function<void(House&)> change;
    std::vector<std::string> values; // lblDetails(0) .. lblDetails(9)
};

// GoogleTest finds this by the argument's type and prints the case's name when a test fails, in
// place of its raw bytes.
void PrintTo(const DetailsCase& c, std::ostream* out) {
    *out << c.name;
}

// MagnifierTest is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class DetailsPanelTest : public MagnifierTest, public ::testing::WithParamInterface<DetailsCase> {};

TEST_P(DetailsPanelTest, ShowsTheHouseInThePlainTextForms) {
    House h = at(300, 300);
    h.askingPrice = "150000";
    h.floorArea = 2050;
    h.lotSize = "S";
    h.garage = true;
    h.view = false;
    // Runs after the common values, so that a case can override them, and before open, which
    // writes the house to its file.
    GetParam().change(h);
    open({h});
    showHouseDetails(*form, 1);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(form->lblDetails(k).caption().toStdString(), GetParam().values[std::size_t(k)])
            << "lblDetails(" << k << ")";
        // Showing a house enables the headings as well as filling the values.
        EXPECT_TRUE(form->lblDetailsHead(k).isEnabled());
    }
    EXPECT_TRUE(form->houseDetails->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Houses, DetailsPanelTest,
    ::testing::Values(
        DetailsCase{"Standard",
                    [](House&) {},
                    {"H", "$150000", "1990", "Standard", "2050 sq. ft.", "3", "2", "1", "True", "False"}},
        DetailsCase{"Cents",
                    [](House& h) {
                        // The trailing zero must go: the panel shows "$149999.5".
                        h.askingPrice = "149999.50";
                        h.style = "C";
                        h.garage = false;
                        h.view = true;
                    },
                    {"C", "$149999.5", "1990", "Standard", "2050 sq. ft.", "3", "2", "1", "False", "True"}},
        DetailsCase{"Large",
                    [](House& h) { h.lotSize = "L"; },
                    {"H", "$150000", "1990", "Large", "2050 sq. ft.", "3", "2", "1", "True", "False"}},
        DetailsCase{"LowerCaseTiny",
                    [](House& h) {
                        // Codes are compared with their case. A lower-case lot code falls to the
                        // last name, while the style has no names and is shown as it stands.
                        h.lotSize = "t";
                        h.style = "h";
                    },
                    {"h", "$150000", "1990", "Large", "2050 sq. ft.", "3", "2", "1", "True", "False"}},
        DetailsCase{"EmptyLot",
                    [](House& h) {
                        h.lotSize = "";
                        h.lotSize = "";
                        h.yearBuilt = 2005;
                        // Zero is a value like the others and shows as "0", not as an empty label.
                        h.bedrooms = 0;
                    },
                    {"H", "$150000", "2005", "Large", "2050 sq. ft.", "0", "2", "1", "True", "False"}},
        DetailsCase{"Tiny",
                    [](House& h) { h.lotSize = "T"; },
                    {"H", "$150000", "1990", "Tiny", "2050 sq. ft.", "3", "2", "1", "True", "False"}}),
    [](const ::testing::TestParamInfo<DetailsCase>& info) { return std::string(info.param.name); });

// Takes the panel as a list that can be compared: the ten captions, then one entry with the
// details glyph's size, type and price level joined by slashes.
std::vector<std::string> panel(const FrmMain& form) {
    std::vector<std::string> values;
    for (int k = 0; k < 10; ++k)
        values.push_back(form.lblDetails(k).caption().toStdString());
    const glyph::HouseSymbolRef glyph(form.houseDetails->dispatch());
    values.push_back(std::to_string(glyph.symbolSize()) + "/" + std::to_string(glyph.symbolType()) + "/" +
                     std::to_string(glyph.priceLevel()));
    return values;
}

TEST_F(MagnifierTest, DetailsPanelCopiesTheMapGlyphAndKeepsItsHouse) {
    House condo = at(300, 300);
    condo.style = "C";
    condo.askingPrice = "250000";
    condo.bedrooms = 2;
    open({at(200, 200), condo});
    // The same house is asked for first through the magnifier and then through the map; both must
    // fill the panel alike.
    form->zoomSymbolDetailsRequested(2);
    const std::vector<std::string> viaMagnifier = panel(*form);
    form->houseSymbolDetailsRequested(2);
    EXPECT_EQ(panel(*form), viaMagnifier);
    // std::to_string writes 0.5 with six decimals, so the expected text is built with it too.
    EXPECT_EQ(viaMagnifier.back(), std::to_string(0.5) + "/1/2");

    // A right end of 100 hides the house for 250000, whose details stay in the panel.
    form->sliderPrice.setRangeRight(100);
    applyFilters(*form);
    ASSERT_FALSE(form->houseSymbol(2).isVisible());
    QTest::mouseClick(&form->chkSize(0), Qt::LeftButton);
    // Shows that the click did change the map glyph, from 0.5 to 1.0, though it is hidden. Without
    // this the next check could pass for want of a change.
    EXPECT_DOUBLE_EQ(glyph::HouseSymbolRef(form->houseSymbol(2).dispatch()).symbolSize(), 1.0);
    // The panel took its glyph's values once, when the house was shown, so a later change on the
    // map does not reach it.
    EXPECT_EQ(panel(*form), viaMagnifier);
}

// These tests send real mouse events, so that the window itself decides whether the map or a glyph
// gets a press. They wait until the window is exposed before the first event.
class MagnifierMouseTest : public MagnifierTest {
protected:
    void SetUp() override {
        open({at(300, 300), at(420, 500)});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // A map pixel as a point of the picMap widget.
    QPoint mapPoint(double x, double y) const {
        // The conversion takes a rectangle, so the point goes in as one of zero size and only its
        // corner is read.
        return form->picMap->unitsToWidget(QRectF(x, y, 0, 0)).topLeft().toPoint();
    }
};

TEST_F(MagnifierMouseTest, ALeftClickOnAMapGlyphFillsThePanel) {
    // The offset of (16, 20) aims inside the glyph, whose corner is at the house's position.
    QTest::mouseClick(form->picMap, Qt::LeftButton, {}, mapPoint(420 + 16, 500 + 20));
    EXPECT_TRUE(form->houseDetails->isVisible());
    // 2000 is the default floor area of House, as at() sets none.
    EXPECT_EQ(form->lblDetails(4).caption(), QStringLiteral("2000 sq. ft."));
    EXPECT_EQ(form->zoomMap->extent().topLeft(), QPointF(0, 0)) << "a press on a glyph moved the magnifier";
}

TEST_F(MagnifierMouseTest, ADragOnTheMapMovesTheMagnifierAndOneFromAGlyphDoesNot) {
    QTest::mousePress(form->picMap, Qt::LeftButton, {}, mapPoint(250, 200));
    QTest::mouseMove(form->picMap, mapPoint(260, 210));
    QTest::mouseRelease(form->picMap, Qt::LeftButton, {}, mapPoint(260, 210));
    // The corner goes to where the pointer ended, not by the distance it moved: the press at (250,
    // 200) leaves no trace.
    EXPECT_EQ(form->zoomMap->extent().topLeft(), QPointF(260, 210));
    EXPECT_EQ(form->xpos, 260);

    // This press begins on the first house's glyph. The drag must leave the magnifier alone even
    // after the pointer has left the glyph for the open map, so the corner stays where the first
    // drag put it.
    QTest::mousePress(form->picMap, Qt::LeftButton, {}, mapPoint(300 + 16, 300 + 20));
    QTest::mouseMove(form->picMap, mapPoint(500, 600));
    QTest::mouseRelease(form->picMap, Qt::LeftButton, {}, mapPoint(500, 600));
    EXPECT_EQ(form->zoomMap->extent().topLeft(), QPointF(260, 210));
    EXPECT_EQ(form->xpos, 260);
}

} // namespace
} // namespace brellix
