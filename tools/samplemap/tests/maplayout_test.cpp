/*
 * Checks that the building lots of MapLayout and its scenery keep apart. Chosen points on streets,
 * river and park are tested together with their neighbouring pixels, and a grid of lot pixels is
 * tested the other way round against the shapes themselves. Further tests tie the per-pixel lot
 * numbers to the list of lots and check the distance to scenery. A single layout, built on first
 * use, serves them all.
 */
#include "tools/samplemap/maplayout.h"

#include "platform/runtime/tests/namedcase.h"
#include "platform/runtime/tests/qtprinters.h"

#include <QPainterPathStroker>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace brellix::samplemap;

namespace {

const MapLayout& layout() {
    static const MapLayout theLayout;
    return theLayout;
}

// The area a street covers, widened from its centre line. Flat caps end the band at the path's
// ends; round or square ones would reach half a width further.
QPainterPath streetBand(const Street& street) {
    QPainterPathStroker stroker;
    stroker.setWidth(MapLayout::streetWidth(street.kind));
    stroker.setCapStyle(Qt::FlatCap);
    return stroker.createStroke(street.path);
}

// An unknown name ends the whole test program through qFatal, which is also why no return follows
// it.
const Street& streetNamed(const MapLayout& layout, const QString& name) {
    for (const auto& street : layout.streets())
        if (street.name == name)
            return street;
    qFatal("no street %s", qPrintable(name));
}

// The position runs from 0 at the start of the street's path to 1 at its end.
QPointF along(const char* name, qreal at) {
    return streetNamed(layout(), name).path.pointAtPercent(at);
}

struct SceneryCase : platform::testing::NamedCase {
    // A function rather than a point, so that the layout is built when the case runs, not while
    // the table is set up.
    std::function<QPointF()> point;
};

using NoLotUnderScenery = testing::TestWithParam<SceneryCase>;

// Tests the 3 by 3 pixels around the point. For OffTheMap at (-1, 300) these are columns -2 to 0,
// so coordinates outside the map must be answered with false, and column 0 must hold no lot there
// either.
TEST_P(NoLotUnderScenery, NorNextToIt) {
    const QPoint pixel = GetParam().point().toPoint();
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            ASSERT_FALSE(layout().isBuildingLot(pixel.x() + dx, pixel.y() + dy))
                << "(" << pixel.x() + dx << ", " << pixel.y() + dy << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoLotUnderScenery,
    testing::Values(SceneryCase{"Arterial", [] { return along("Central Ave", 0.4); }},
                    SceneryCase{"Secondary", [] { return along("Park Avenue", 0.3); }},
                    SceneryCase{"Local", [] { return along("6th St", 0.25); }},
                    SceneryCase{"Diagonal", [] { return along("Grand Boulevard", 0.5); }},
                    SceneryCase{"Curve", [] { return along("River Road", 0.5); }},
                    SceneryCase{"Crescent", [] { return along("Crescent Dr", 0.5); }},
                    SceneryCase{"River", [] { return layout().riverCourse().pointAtPercent(0.5); }},
                    SceneryCase{"Park", [] { return layout().parkArea().center(); }},
                    SceneryCase{"ParkCorner", [] { return layout().parkArea().topLeft() + QPointF(2, 2); }},
                    SceneryCase{"OffTheMap", [] { return QPointF(-1, 300); }}),
    platform::testing::caseName);

// A negative number means no lot. The upper bound is asserted before the number is used as an
// index.
TEST(MapLayout, LotPixelsLieInTheirLot) {
    std::set<int> seen;
    for (int y = 0; y < MapLayout::Height; ++y)
        for (int x = 0; x < MapLayout::Width; ++x) {
            const int lot = layout().lotAt(x, y);
            if (lot < 0)
                continue;
            ASSERT_LT(lot, int(layout().lots().size()));
            ASSERT_TRUE(layout().lots()[std::size_t(lot)].area.contains(x, y))
                << "(" << x << ", " << y << ")";
            seen.insert(lot);
        }
    // Equal sizes mean that each lot in the list owns at least one pixel.
    EXPECT_EQ(seen.size(), layout().lots().size());
    EXPECT_GT(layout().lots().size(), 400u);
}

TEST(MapLayout, SampledLotPixelsAvoidStreetsWaterAndPark) {
    std::vector<QPainterPath> scenery{layout().water(), layout().park()};
    for (const auto& street : layout().streets())
        scenery.push_back(streetBand(street));
    int checked = 0;
    // Every third pixel in both directions keeps the slow contains() calls few: 213 by 234 points
    // on a map of 640 by 702.
    for (int y = 1; y < MapLayout::Height; y += 3)
        for (int x = 1; x < MapLayout::Width; x += 3) {
            if (!layout().isBuildingLot(x, y))
                continue;
            ++checked;
            // Half a pixel is added to test the pixel's centre instead of its corner.
            for (const auto& shape : scenery)
                ASSERT_FALSE(shape.contains(QPointF(x + 0.5, y + 0.5))) << "(" << x << ", " << y << ")";
        }
    // Guards against passing because hardly any pixel was a lot.
    EXPECT_GT(checked, 10000);
}

TEST(MapLayout, EveryLotSizeExists) {
    std::set<char> sizes;
    for (const auto& lot : layout().lots())
        sizes.insert(lot.size);
    // Comparing whole sets catches an unexpected size letter as well as a missing one.
    EXPECT_EQ(sizes, (std::set<char>{'L', 'S', 'T'}));
}

TEST(MapLayout, SceneryDistanceGrowsAwayFromWaterAndPark) {
    const QPoint river = layout().riverCourse().pointAtPercent(0.5).toPoint();
    EXPECT_EQ(layout().sceneryDistance(river.x(), river.y()), 0);
    const QRectF park = layout().parkArea();
    // A point 20 columns right of the park, where a distance from 15 to 25 is accepted.
    const int nearPark = layout().sceneryDistance(int(park.right()) + 20, int(park.center().y()));
    EXPECT_GE(nearPark, 15);
    EXPECT_LE(nearPark, 25);
    EXPECT_GT(layout().sceneryDistance(60, 300), 100);
}

} // namespace
