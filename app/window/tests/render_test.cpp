// The whole window rendered at start-up, checked at pixels a user would look at.
#include "app/window/tests/windowfixture.h"

#include <gtest/gtest.h>

namespace brellix {
namespace {

using testing::AppFolder;
using testing::House;

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        House visible;
        visible.x = 400;
        visible.y = 400;
        visible.askingPrice = "250000"; // level 2
        visible.bedrooms = 4;           // size 1: the glyph fills its box
        House underDetails;
        underDetails.x = 400;
        underDetails.y = 20;
        underDetails.bedrooms = 4;
        folder.writeMap();
        folder.writeHouses({visible, underDetails});
        form = testing::openWindow(folder);
        window = form->grab().toImage();
    }
    // A point of a control, in window pixels.
    QPoint in(const QWidget* widget, QPoint local) const { return widget->mapTo(form.get(), local); }
    QColor at(QPoint windowPoint) const { return window.pixelColor(windowPoint); }

    AppFolder folder;
    std::unique_ptr<FrmMain> form;
    QImage window;
};

TEST_F(RenderTest, PriceLegendShowsTheFourGreensLeftToRight) {
    // The band under the price slider: 2160, 2640, 3120, 3600 twips from the frame's left, at 720 + 60.
    const struct {
        int twips;
        QColor colour;
    } band[] = {{2160 + 240, QColor(192, 255, 192)},
                {2640 + 240, QColor(0, 255, 0)},
                {3120 + 240, QColor(0, 192, 0)},
                {3600 + 300, QColor(0, 64, 0)}};
    for (const auto& b : band)
        EXPECT_EQ(at(in(form->Frame1, QPoint(b.twips / 15, (720 + 60) / 15))), b.colour) << "at " << b.twips;
}

TEST_F(RenderTest, ShapeLegendsAreFilledWithMediumGreen) {
    EXPECT_EQ(at(in(form->Frame2, QPoint((2040 + 187) / 15, (360 + 187) / 15))), QColor(0, 192, 0));
    EXPECT_EQ(at(in(form->Frame2, QPoint((3000 + 187) / 15, (360 + 187) / 15))), QColor(0, 192, 0));
    EXPECT_EQ(at(in(form->Frame2, QPoint((3960 + 300) / 15, (480 + 127) / 15))), QColor(0, 192, 0));
}

TEST_F(RenderTest, AGlyphShowsAtItsHouseAndNotUnderTheDetailsFrame) {
    const QPoint houseCentre =
        in(form->picMap, form->picMap->unitsToWidget(QRectF(400 + 16, 400 + 20, 0, 0)).topLeft().toPoint());
    EXPECT_EQ(at(houseCentre), QColor(0, 192, 0));
    const QPoint hiddenCentre =
        in(form->picMap, form->picMap->unitsToWidget(QRectF(400 + 16, 20 + 20, 0, 0)).topLeft().toPoint());
    ASSERT_TRUE(form->houseSymbol(2).isVisible()); // visible by the filters, covered by the frame
    EXPECT_NE(at(hiddenCentre), QColor(0, 192, 0));
    EXPECT_EQ(at(hiddenCentre), at(in(form->Frame8, QPoint(300, 40))));
}

TEST_F(RenderTest, MagnifierBackgroundIsWhiteWhereTheEnlargementDoesNotReach) {
    // Dragged past the map's right edge, the enlarged map ends inside the magnifier.
    form->zoomMap->setLeft(560);
    form->zoomMap->setTop(300);
    form->imgZoom->setLeft(-1250); // the enlargement, 1280 wide, ends 30 pixels in
    form->imgZoom->setTop(-600);
    window = form->grab().toImage();
    const QPoint client = form->zoomMap->clientRect().topLeft();
    EXPECT_EQ(at(in(form->zoomMap, client + QPoint(60, 40))).rgb(), QColor(Qt::white).rgb())
        << "beyond the picture";
    EXPECT_NE(at(in(form->zoomMap, client + QPoint(5, 40))).rgb(), QColor(Qt::white).rgb()) << "the picture";
}

} // namespace
} // namespace brellix
