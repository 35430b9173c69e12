/*
 * Renders the map with MapPainter and judges the picture by its pixels. Three predicates sort a
 * colour into water, park or land by comparing its channels, so shades may change within limits
 * without breaking a test. They are applied to known places of the layout and to the positions of
 * generated houses.
 */
#include "tools/samplemap/housegenerator.h"
#include "tools/samplemap/maplayout.h"
#include "tools/samplemap/mappainter.h"

#include "platform/runtime/tests/namedcase.h"
#include "platform/runtime/tests/qtprinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace brellix::samplemap;

namespace {

const MapLayout& layout() {
    static const MapLayout theLayout;
    return theLayout;
}

// The channels are ints from 0 to 255, so adding the margin cannot wrap round.
bool isBlue(QRgb pixel) {
    return qBlue(pixel) > qRed(pixel) + 40;
}
bool isGreen(QRgb pixel) {
    return qGreen(pixel) > qRed(pixel) + 20 && qGreen(pixel) > qBlue(pixel) + 20;
}
// Blocks and buildings are drawn in pale, warm, low-saturation tones.
bool isLand(QRgb pixel) {
    // Red must be the strongest channel or level with it, so no colour counts both as land and as
    // water or park. For example (240, 235, 225) is land: it falls by only 15 from red to blue and
    // its red is above 180.
    return qRed(pixel) >= qGreen(pixel) && qGreen(pixel) >= qBlue(pixel) && qRed(pixel) - qBlue(pixel) < 60 &&
           qRed(pixel) > 180;
}

TEST(MapPainter, RendersTheWholeMap) {
    const QImage image = MapPainter(layout()).render();
    EXPECT_EQ(image.size(), QSize(640, 702));
    EXPECT_FALSE(image.isGrayscale());
}

// The second layout is built separately, so this covers the layout's repeatability as well as the
// painter's.
TEST(MapPainter, RenderingIsRepeatable) {
    const MapLayout otherLayout;
    EXPECT_EQ(MapPainter(layout()).render(), MapPainter(otherLayout).render());
}

// The centre of the first building large enough to show its colour.
QPointF aBuilding() {
    for (const auto& lot : layout().lots())
        if (lot.building.width() > 4 && lot.building.height() > 4)
            return QPointF(lot.building.center());
    // ADD_FAILURE does not end the test; the point (0, 0) returned next merely lets it run on.
    ADD_FAILURE() << "no building larger than 4 x 4";
    return {};
}

struct ColourCase : platform::testing::NamedCase {
    std::function<QPointF()> point;
    std::string expected;
};

using SceneryColour = testing::TestWithParam<ColourCase>;

TEST_P(SceneryColour, IsTheKindsColour) {
    const QRgb pixel = MapPainter(layout()).render().pixel(GetParam().point().toPoint());
    // The order matters: (0, 80, 50) satisfies both isBlue and isGreen, and water is asked first.
    const std::string seen = isBlue(pixel)    ? "water"
                             : isGreen(pixel) ? "park"
                             : isLand(pixel)  ? "land"
                                              : "other";
    EXPECT_EQ(seen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneryColour,
    testing::Values(ColourCase{"River", [] { return layout().riverCourse().pointAtPercent(0.65); }, "water"},
                    ColourCase{"Pond", [] { return QPointF(446, 186); }, "water"},
                    ColourCase{"Park", [] { return layout().parkArea().bottomRight() - QPointF(6, 3); },
                               "park"},
                    ColourCase{"Building", aBuilding, "land"}),
    platform::testing::caseName);

TEST(MapPainter, HousesStandOnLandInThePicture) {
    const QImage image = MapPainter(layout()).render();
    for (const auto& house : HouseGenerator(layout()).generate(HouseGenerator::DefaultCount)) {
        // The painter is given only the layout, so this is the bare ground at the house's x and y,
        // with no house drawn over it.
        const QRgb pixel = image.pixel(house.x, house.y);
        ASSERT_TRUE(isLand(pixel)) << "house at (" << house.x << ", " << house.y << ") is drawn on colour "
                                   << QColor(pixel).name().toStdString();
    }
}

} // namespace
