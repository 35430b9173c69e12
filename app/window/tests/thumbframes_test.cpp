// Frames painted one after another while the price thumb is dragged, with clicks and magnifier moves
// in between, against the same window state painted whole: the map repaints only what changed.
#include "app/magnifier/magnifier.h"
#include "app/startup/tests/windowfixture.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace brellix {
namespace {

using testing::AppFolder;
using testing::House;

// Houses all over the map and past its right and bottom edges, every style, price, size and lot.
std::vector<House> scatteredHouses(int count) {
    std::vector<House> houses = testing::randomHouses(28, count, {0, 639, 0, 701, 0, 500});
    // One glyph reaching past the map's bottom right corner, one past its right edge.
    houses[0].x = 630;
    houses[0].y = 695;
    houses[0].askingPrice = "260000";
    houses[1].x = 625;
    houses[1].y = 300;
    houses[1].askingPrice = "262000";
    return houses;
}

// Two windows on one folder that see the same gestures: one paints as it goes, the other is made to
// paint its map and magnifier whole before every frame.
struct Twins {
    std::unique_ptr<FrmMain> kept;
    std::unique_ptr<FrmMain> whole;

    void each(const std::function<void(FrmMain&)>& gesture) const {
        gesture(*kept);
        gesture(*whole);
    }
    static QImage frame(FrmMain& form) {
        QImage image(form.size(), QImage::Format_ARGB32_Premultiplied);
        form.render(&image);
        return image;
    }
    // The kept window's frame and the whole one's, pixels that differ.
    int pixelsAmiss() const {
        const QImage shown = frame(*kept);
        whole->picMap->markDirty();
        whole->zoomMap->markDirty();
        const QImage expected = frame(*whole);
        int amiss = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                amiss += shown.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
        return amiss;
    }
};

// The price slider's right thumb moved by dx pixels, its button held since press.
void pressPriceThumb(FrmMain& form) {
    testing::sendMouse(testing::priceSliderThumb(form, "picRight"), QEvent::MouseButtonPress, QPointF(1, 5),
                       Qt::LeftButton, Qt::LeftButton);
}
void movePriceThumb(FrmMain& form, int dx) {
    testing::sendMouse(testing::priceSliderThumb(form, "picRight"), QEvent::MouseMove, QPointF(1 + dx, 5),
                       Qt::NoButton, Qt::LeftButton);
}

using Step = std::function<void(FrmMain&)>;

Step thumb(int dx) {
    return [dx](FrmMain& form) { movePriceThumb(form, dx); };
}
Step showBox(int index) {
    return [index](FrmMain& form) { form.chkSize(index).click(); };
}
Step magnifierAt(float x, float y) {
    return [x, y](FrmMain& form) { picMapMouseMove(form, 1, 0, x, y); };
}

// Steps one pixel at a time, count of them, left (dx < 0) or right.
std::vector<Step> thumbSteps(int count, int dx) {
    return std::vector<Step>(std::size_t(count), thumb(dx));
}

std::vector<Step> joined(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> steps;
    for (const auto& part : parts)
        steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

struct GestureRun : platform::testing::NamedCase {
    int houses;
    std::function<std::vector<Step>()> steps;
};

using ThumbFrames = ::testing::TestWithParam<GestureRun>;

TEST_P(ThumbFrames, EveryFrameEqualsTheSameStatePaintedWhole) {
    AppFolder folder;
    folder.writeMap();
    folder.writeHouses(scatteredHouses(GetParam().houses));
    Twins twins{testing::openWindow(folder), testing::openWindow(folder)};
    EXPECT_EQ(twins.pixelsAmiss(), 0) << "loaded";
    twins.each(pressPriceThumb);
    // Halfway first, so that each step shows and hides houses across the map.
    twins.each(thumb(-60));
    const std::int16_t start = twins.kept->sliderPrice.rangeRight();
    ASSERT_EQ(twins.whole->sliderPrice.rangeRight(), start);
    int step = 0;
    bool moved = false;
    for (const Step& gesture : GetParam().steps()) {
        twins.each(gesture);
        ++step;
        moved |= twins.kept->sliderPrice.rangeRight() != start;
        ASSERT_EQ(twins.pixelsAmiss(), 0) << "after step " << step;
    }
    EXPECT_TRUE(moved) << "the thumb moved";
}

std::vector<Step> backAndForth() {
    return joined({thumbSteps(12, -1),
                   thumbSteps(24, 1),
                   thumbSteps(12, -1),
                   {thumb(-1), thumb(1)},
                   {thumb(-1), thumb(1)}});
}

std::vector<Step> withClicksAndMagnifier() {
    return joined({thumbSteps(4, -1),
                   {showBox(1)},
                   thumbSteps(4, -1),
                   {magnifierAt(300, 320)},
                   thumbSteps(4, 1),
                   {magnifierAt(610, 690)},
                   thumbSteps(3, 1),
                   {showBox(1), showBox(4)},
                   thumbSteps(3, -1),
                   {magnifierAt(120, 90), showBox(4)},
                   thumbSteps(4, 1)});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThumbFrames,
    ::testing::Values(GestureRun{"StepsBothWaysAt500", 500, backAndForth},
                      GestureRun{"StepsWithClicksAndMagnifierAt500", 500, withClicksAndMagnifier},
                      GestureRun{"StepsBothWaysAt5000", 5000, backAndForth},
                      GestureRun{"StepsBothWaysAt32767", 32767, backAndForth},
                      GestureRun{"StepsWithClicksAndMagnifierAt32767", 32767, withClicksAndMagnifier}),
    platform::testing::caseName);

} // namespace
} // namespace brellix
