/*
 * Checks the houses that HouseGenerator places on a MapLayout: where they stand, which values they
 * carry and how those values hang together. One layout and one default sample are built on first
 * use and shared by the tests, which only read them. The statistical tests reduce the sample to a
 * mean price, a share or a correlation and compare it with a loose bound, so they hold the
 * generator to tendencies rather than to exact houses. Tests of other counts or seeds generate
 * their own houses.
 */
#include "tools/samplemap/housegenerator.h"
#include "tools/samplemap/maplayout.h"

#include "platform/runtime/tests/namedcase.h"
#include "platform/runtime/tests/qtprinters.h"

#include <QPainterPathStroker>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <set>

using namespace brellix::samplemap;

namespace {

const MapLayout& layout() {
    static const MapLayout theLayout;
    return theLayout;
}

// Returned by reference to one static vector, so begin() and end() from two separate calls belong
// to the same container.
const std::vector<House>& sample() {
    static const std::vector<House> houses = HouseGenerator(layout()).generate(HouseGenerator::DefaultCount);
    return houses;
}

// Names the offending house in failure messages. Each arg() fills the lowest-numbered marker left,
// so the order of the calls must follow the numbers; %10 is read as marker ten, not as %1 followed
// by a zero.
QString describe(const House& house) {
    return QString("house at (%1, %2) %3 $%4 %5 sq ft %6 bed %7+%8 bath %9 lot %10")
        .arg(house.x)
        .arg(house.y)
        .arg(house.style)
        .arg(house.askingPrice)
        .arg(house.floorArea)
        .arg(house.bedrooms)
        .arg(house.fullBath)
        .arg(house.halfBath)
        .arg(house.yearBuilt)
        .arg(house.lotSize);
}

// Starting from 0.0 keeps the sum in double. An empty vector would give 0 / 0, which is why
// meanPrice tests for that first.
double mean(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

// Pearson's coefficient of floor area against asking price: 1 when the points lie on a rising
// line, about 0 when the two are unrelated, -1 on a falling line.
double correlation(const std::vector<House>& houses) {
    std::vector<double> areas, prices;
    for (const auto& house : houses) {
        areas.push_back(house.floorArea);
        prices.push_back(house.askingPrice);
    }
    const double meanArea = mean(areas), meanPrice = mean(prices);
    double cross = 0, areaSquares = 0, priceSquares = 0;
    for (std::size_t i = 0; i < houses.size(); ++i) {
        cross += (areas[i] - meanArea) * (prices[i] - meanPrice);
        areaSquares += (areas[i] - meanArea) * (areas[i] - meanArea);
        priceSquares += (prices[i] - meanPrice) * (prices[i] - meanPrice);
    }
    // Plain sums are enough, since the number of houses would cancel out of the fraction. The
    // areas and the prices must each vary, or the divisor is 0.
    return cross / std::sqrt(areaSquares * priceSquares);
}

// Gives 0 when no house is selected. A "less than" check on one style therefore means something
// only because EveryStyleAndLotSizeIsPresent shows that the style occurs.
double meanPrice(const std::vector<House>& houses, auto&& selected) {
    std::vector<double> prices;
    for (const auto& house : houses)
        if (selected(house))
            prices.push_back(house.askingPrice);
    return prices.empty() ? 0 : mean(prices);
}

// The part of the houses passing among that also pass selected: 3 of 4 gives 0.75. An empty group
// gives 0, so a check for a high share fails on it instead of passing unnoticed.
double share(const std::vector<House>& houses, auto&& among, auto&& selected) {
    int total = 0, hits = 0;
    for (const auto& house : houses)
        if (among(house)) {
            ++total;
            hits += selected(house);
        }
    return total ? double(hits) / total : 0;
}

using CountAskedFor = testing::TestWithParam<int>;

// The table includes 0, which must give an empty list, and MaxCount, where houses have to share
// lots.
TEST_P(CountAskedFor, IsTheCountGiven) {
    EXPECT_EQ(int(HouseGenerator(layout()).generate(GetParam()).size()), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, CountAskedFor,
                         testing::Values(0, 1, HouseGenerator::DefaultCount, HouseGenerator::MaxCount),
                         [](const auto& info) {
                             // gtest wants a distinct name of letters, digits and underscores for
                             // each case, so the count is turned into such a name.
                             return "Count_" + platform::testing::spelledNumber(info.param);
                         });

struct LotCase : platform::testing::NamedCase {
    int count;
    unsigned seed;
};

using HousesStandOnVisibleLots = testing::TestWithParam<LotCase>;

// A house's x and y are the top left corner of its glyph. Both that corner and the glyph's centre
// must lie on a building lot, and the whole glyph must fit between the covered rows at the top,
// the last visible column and the bottom of the map.
TEST_P(HousesStandOnVisibleLots, EveryOne) {
    for (const auto& house : HouseGenerator(layout(), GetParam().seed).generate(GetParam().count)) {
        const QPoint centre = HouseGenerator::glyphCentre({house.x, house.y});
        ASSERT_TRUE(layout().isBuildingLot(house.x, house.y)) << describe(house).toStdString();
        ASSERT_TRUE(layout().isBuildingLot(centre.x(), centre.y())) << describe(house).toStdString();
        ASSERT_GE(house.y, HouseGenerator::CoveredRows) << describe(house).toStdString();
        ASSERT_LE(house.x + HouseGenerator::GlyphWidth, HouseGenerator::VisibleColumns)
            << describe(house).toStdString();
        ASSERT_LE(house.y + HouseGenerator::GlyphHeight, MapLayout::Height) << describe(house).toStdString();
        ASSERT_GE(house.x, 0) << describe(house).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HousesStandOnVisibleLots,
                         testing::Values(LotCase{"Default", HouseGenerator::DefaultCount,
                                                 unsigned(HouseGenerator::DefaultSeed)},
                                         LotCase{"OtherSeed", HouseGenerator::DefaultCount, 77u},
                                         LotCase{"Largest", HouseGenerator::MaxCount, 5u}),
                         platform::testing::caseName);

// Judged by the program's own rules for what its controls and its window can never show.
TEST_P(HousesStandOnVisibleLots, EveryOneIsShownBySomeSettingOfTheFilters) {
    // Each house is copied into the program's own record type, because surprisesOf judges records.
    // Only the columns set here carry the house's values.
    for (const auto& house : HouseGenerator(layout(), GetParam().seed).generate(GetParam().count)) {
        brellix::HouseRecord record;
        record.X = std::int16_t(house.x);
        record.Y = std::int16_t(house.y);
        record.Style = std::string(1, house.style);
        record.AskingPrice = platform::Currency::fromInteger(house.askingPrice);
        record.YearBuilt = std::int16_t(house.yearBuilt);
        record.LotSize = std::string(1, house.lotSize);
        const std::vector<brellix::SurprisingValue> surprises = brellix::surprisesOf(record);
        // The message operands are evaluated only when the assertion fails, so front() is never
        // called on an empty vector.
        ASSERT_TRUE(surprises.empty()) << describe(house).toStdString() << ": " << surprises.front().column
                                       << ", " << surprises.front().why;
    }
}

// The price has an inclusive lower and an exclusive upper bound: 59900 is allowed, MostDollars
// itself is not. The other ranges include both ends.
TEST(HouseGenerator, AttributesStayInRange) {
    for (const auto& house : sample()) {
        ASSERT_TRUE(std::string("HCM").find(house.style) != std::string::npos)
            << describe(house).toStdString();
        ASSERT_TRUE(std::string("TSL").find(house.lotSize) != std::string::npos)
            << describe(house).toStdString();
        ASSERT_TRUE(house.askingPrice >= 59900 && house.askingPrice < HouseGenerator::MostDollars)
            << describe(house).toStdString();
        ASSERT_TRUE(house.floorArea >= 600 && house.floorArea <= 4500) << describe(house).toStdString();
        ASSERT_TRUE(house.bedrooms >= 1 && house.bedrooms <= 5) << describe(house).toStdString();
        ASSERT_TRUE(house.fullBath >= 1 && house.fullBath <= 4) << describe(house).toStdString();
        ASSERT_TRUE(house.halfBath >= 0 && house.halfBath <= 2) << describe(house).toStdString();
        ASSERT_TRUE(house.yearBuilt >= 1980 && house.yearBuilt <= 2005) << describe(house).toStdString();
    }
}

TEST(HouseGenerator, EveryStyleAndLotSizeIsPresent) {
    std::map<char, int> styles, lotSizes;
    for (const auto& house : sample()) {
        ++styles[house.style];
        ++lotSizes[house.lotSize];
    }
    // The sizes are checked before styles['H'] and its like are read, because operator[] on a map
    // would add a missing style with a count of 0 and so hide its absence.
    EXPECT_EQ(styles.size(), std::size_t(3));
    EXPECT_EQ(lotSizes.size(), std::size_t(3));
    EXPECT_TRUE(styles['H'] > styles['C'] && styles['H'] > styles['M']);
    const auto priciest =
        std::max_element(sample().begin(), sample().end(),
                         [](const House& a, const House& b) { return a.askingPrice < b.askingPrice; });
    // The dearest houses reach into the top of the price slider's range, never past it.
    EXPECT_GT(priciest->askingPrice, HouseGenerator::MostDollars - 50000)
        << describe(*priciest).toStdString();
}

TEST(HouseGenerator, PriceRisesWithFloorArea) {
    EXPECT_GT(correlation(sample()), 0.7);
    std::vector<int> areas;
    for (const auto& house : sample())
        areas.push_back(house.floorArea);
    std::sort(areas.begin(), areas.end());
    // Positions a quarter and three quarters into the sorted areas; with 400 houses these are
    // areas[100] and areas[300]. Houses whose area equals a quartile count towards its group.
    const int lowerQuartile = areas[areas.size() / 4], upperQuartile = areas[areas.size() * 3 / 4];
    EXPECT_TRUE(meanPrice(sample(), [&](const House& h) { return h.floorArea >= upperQuartile; }) >
                1.5 * meanPrice(sample(), [&](const House& h) { return h.floorArea <= lowerQuartile; }));
}

TEST(HouseGenerator, AttributesFollowStyleAndSurroundings) {
    // The inner lambda holds its own copy of code, since it outlives the call that made it.
    const auto style = [](char code) { return [code](const House& h) { return h.style == code; }; };
    const auto notHouse = [](const House& h) { return h.style != 'H'; };
    const double housePrice = meanPrice(sample(), style('H'));
    EXPECT_LT(meanPrice(sample(), style('C')), housePrice);
    EXPECT_LT(meanPrice(sample(), style('M')), housePrice);
    EXPECT_GT(share(sample(), notHouse, [](const House& h) { return h.lotSize != 'L'; }), 0.85);
    // Comparing with exactly 1.0 is sound here: when all houses of the group pass, a number is
    // divided by itself.
    EXPECT_EQ(share(sample(), notHouse, [](const House& h) { return h.floorArea < 2000; }), 1.0);
    EXPECT_TRUE(share(sample(), style('H'), [](const House& h) { return h.garage; }) >
                share(sample(), notHouse, [](const House& h) { return h.garage; }));
    // Measured from the glyph's centre, not from the corner that x and y give. The two groups
    // compared below, near and its negation, together cover the whole sample.
    const auto near = [&](const House& h) {
        const QPoint centre = HouseGenerator::glyphCentre({h.x, h.y});
        return layout().sceneryDistance(centre.x(), centre.y()) <= 35;
    };
    const auto withView = [](const House& h) { return h.view; };
    EXPECT_GT(share(sample(), near, withView), 2 * share(sample(), std::not_fn(near), withView));
}

// The sample came from another generator object, so equality shows that the houses depend on
// layout and seed, not on what an object did before. For the second seed one differing house is
// enough.
TEST(HouseGenerator, SameSeedGivesSameHouses) {
    EXPECT_TRUE(HouseGenerator(layout()).generate(HouseGenerator::DefaultCount) == sample());
    EXPECT_TRUE(HouseGenerator(layout(), 2).generate(HouseGenerator::DefaultCount) != sample());
}

// Houses are dealt out evenly. While there are enough roomy lots no lot gets a second house;
// beyond that, the fullest and the emptiest lot differ by at most one, as when 10 houses on 4 lots
// fall 3, 3, 2 and 2.
TEST(HouseGenerator, HousesSpreadOverAllLots) {
    const auto lotsUsed = [&](const std::vector<House>& houses) {
        std::map<int, int> perLot;
        for (const auto& house : houses)
            ++perLot[layout().lotAt(house.x, house.y)];
        return perLot;
    };
    const HouseGenerator generator(layout());
    EXPECT_GE(generator.roomyLotCount(), HouseGenerator::DefaultCount);
    EXPECT_EQ(lotsUsed(sample()).size(), sample().size());
    const auto crowded = lotsUsed(generator.generate(HouseGenerator::MaxCount));
    // Only lots with a house have an entry in the map, so this equality shows that no roomy lot
    // was left empty. Without it the spread below would overlook the empty ones.
    EXPECT_EQ(int(crowded.size()), generator.roomyLotCount());
    // Compared by the number of houses; the default order of the pairs would go by lot number
    // first.
    const auto [fewest, most] = std::minmax_element(crowded.begin(), crowded.end(),
                                                    [](auto a, auto b) { return a.second < b.second; });
    EXPECT_LE(most->second - fewest->second, 1);
}

} // namespace
