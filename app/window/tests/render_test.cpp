// The window rendered, checked at pixels a user would look at, and a crowded map checked against
// drawing every glyph.
#include "app/magnifier/magnifier.h"
#include "app/startup/tests/windowfixture.h"
#include "platform/controls/windowlesssite.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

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

// Backgrounds leave out what opaque controls paint over: still no pixel of the window may stay as
// it was before the paint, on a canvas painted over whole or on one left from an earlier frame.
TEST_F(RenderTest, EveryPixelOfTheWindowIsPainted) {
    const auto untouched = [this](QImage canvas) {
        const QRgb before = canvas.pixel(0, 0);
        form->render(&canvas);
        int count = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                count += canvas.pixel(x, y) == before ? 1 : 0;
        return count;
    };
    QImage canvas(form->size(), QImage::Format_ARGB32_Premultiplied);
    for (const QColor colour : {QColor(Qt::magenta), QColor(1, 2, 3)}) {
        canvas.fill(colour);
        EXPECT_EQ(untouched(canvas), 0) << "on " << qPrintable(colour.name());
    }
    // The magnifier moved over the map and enlarged: the map shows where it was.
    picMapMouseMove(*form, 1, 0, 300, 300);
    form->sliderSize->setValue(3);
    sliderSizeClick(*form);
    canvas.fill(Qt::magenta);
    EXPECT_EQ(untouched(canvas), 0) << "after the magnifier moved";
}

// A map crowded with glyphs of every shape that overlap many times over: the map leaves out the
// glyphs hidden under opaque ones in front, and must look as if it had drawn every one.
class CrowdedMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<House> houses = testing::randomHouses(7, 400, {150, 560, 150, 620, 60, 560});
        folder.writeMap();
        folder.writeHouses(houses);
        form = testing::openWindow(folder);
    }

    // The map's client area with every visible glyph drawn back to front, none left out.
    QImage everyGlyphDrawn() const {
        const pc::PictureBox& map = *form->picMap;
        QImage image(map.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        const QRect client = map.clientRect();
        painter.setClipRect(client);
        painter.fillRect(client, map.backColor());
        painter.drawImage(client.topLeft(), map.picture());
        for (int i = 1; i <= form->houseCount(); ++i)
            if (form->houseSymbol(i).isVisible())
                form->houseSymbol(i).control()->draw(painter, QRectF(form->houseSymbol(i).pixelRect()));
        return image;
    }

    // The pixels of the map's client area, outside the magnifier, where the map differs from
    // everyGlyphDrawn().
    int pixelsAmiss() const {
        const QImage shown =
            form->picMap->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage expected = everyGlyphDrawn();
        const QRect client = form->picMap->clientRect();
        const QRect magnifier = form->zoomMap->geometry();
        int amiss = 0;
        for (int y = client.top(); y <= client.bottom(); ++y)
            for (int x = client.left(); x <= client.right(); ++x)
                if (!magnifier.contains(x, y) && shown.pixel(x, y) != expected.pixel(x, y))
                    ++amiss;
        return amiss;
    }

    AppFolder folder;
    std::unique_ptr<FrmMain> form;
};

TEST_F(CrowdedMapTest, LooksAsIfEveryGlyphWereDrawnThroughSizesFiltersAndMagnifierMoves) {
    ASSERT_GT(testing::visibleHouses(*form).size(), 300u);
    EXPECT_EQ(pixelsAmiss(), 0) << "at start-up";
    const struct {
        const char* step;
        std::function<void()> gesture;
    } steps[] = {
        {"Full Baths shown", [this] { form->chkSize(1).click(); }},
        {"Floor Area shown", [this] { form->chkSize(4).click(); }},
        {"Bedrooms no longer shown", [this] { form->chkSize(0).click(); }},
        {"condos hidden", [this] { form->chkStyle(1).click(); }},
        {"the magnifier dragged over the crowd", [this] { picMapMouseMove(*form, 1, 0, 420, 420); }},
        {"the magnifier enlarged",
         [this] {
             form->sliderSize->setValue(4);
             sliderSizeClick(*form);
         }},
        {"condos shown again", [this] { form->chkStyle(1).click(); }},
        {"every size box cleared",
         [this] {
             form->chkSize(1).click();
             form->chkSize(4).click();
         }},
    };
    for (const auto& step : steps) {
        step.gesture();
        EXPECT_EQ(pixelsAmiss(), 0) << "after " << step.step;
    }
}

} // namespace
} // namespace brellix
