/*
 * Tests the house generator through rules and statistics instead of fixed output. Checks on
 * attributes read one sample, generated once from the shared layout, and the free functions reduce
 * it to means, shares and a correlation that are held against thresholds. Tests of counts,
 * placement, repeatability and spreading run further generators. Checks on a single house print it
 * through describe when they fail.
 */
#include "housegenerator.h"
#include "maplayout.h"

#include <QPainterPathStroker>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <set>

using namespace brellix::samplemap;

namespace {

// Each arg() call fills the lowest-numbered marker still left, so the calls must stay in the order
// of the numbers. Garage and view are not printed.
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

// Needs at least one value: an empty vector would give 0.0 / 0.0, which is not a number.
double mean(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

// Pearson correlation of floor area and price: the summed products of both deviations from the
// mean, divided by the root of the product of their summed squares. It runs from -1 to 1, with 1
// for a perfectly rising line. If all areas or all prices were equal the result would be NaN,
// which fails a "greater than" check.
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
    return cross / std::sqrt(areaSquares * priceSquares);
}

double meanPrice(const std::vector<House>& houses, auto&& selected) {
    std::vector<double> prices;
    for (const auto& house : houses)
        if (selected(house))
            prices.push_back(house.askingPrice);
    // With no house selected the result is 0, which keeps mean() from dividing by zero.
    return prices.empty() ? 0 : mean(prices);
}

// Gives the fraction of the houses passing "among" that also pass "selected". With four houses in
// the group and three selected it is 0.75; an empty group gives 0. Houses outside the group count
// in neither number.
double share(const std::vector<House>& houses, auto&& among, auto&& selected) {
    int total = 0, hits = 0;
    for (const auto& house : houses)
        if (among(house)) {
            ++total;
            hits += selected(house);
        }
    // The cast comes before the division, as two ints would divide down to 0 or 1.
    return total ? double(hits) / total : 0;
}

} // namespace

class TestHouseGenerator : public QObject {
    Q_OBJECT

private slots:
    void givesTheCountAskedFor_data();
    void givesTheCountAskedFor();
    void housesStandOnVisibleLots_data();
    void housesStandOnVisibleLots();
    void attributesStayInRange();
    void everyStyleAndLotSizeIsPresent();
    void priceRisesWithFloorArea();
    void attributesFollowStyleAndSurroundings();
    void sameSeedGivesSameHouses();
    void housesSpreadOverAllLots();

private:
    // Must stay declared before mSample: members are initialised in order of declaration, and the
    // sample is generated from this layout.
    const MapLayout mLayout;
    const std::vector<House> mSample = HouseGenerator(mLayout).generate(HouseGenerator::DefaultCount);
};

void TestHouseGenerator::givesTheCountAskedFor_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("default") << HouseGenerator::DefaultCount;
    QTest::newRow("largest") << HouseGenerator::MaxCount;
}

void TestHouseGenerator::givesTheCountAskedFor() {
    QFETCH(int, count);
    QCOMPARE(int(HouseGenerator(mLayout).generate(count).size()), count);
}

void TestHouseGenerator::housesStandOnVisibleLots_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<uint>("seed");
    // The cast makes the value's type that of the "seed" column, as Qt Test requires the two to
    // match.
    QTest::newRow("default") << HouseGenerator::DefaultCount << uint(HouseGenerator::DefaultSeed);
    QTest::newRow("other seed") << HouseGenerator::DefaultCount << 77u;
    QTest::newRow("largest") << HouseGenerator::MaxCount << 5u;
}

void TestHouseGenerator::housesStandOnVisibleLots() {
    QFETCH(int, count);
    QFETCH(uint, seed);
    for (const auto& house : HouseGenerator(mLayout, seed).generate(count)) {
        // The house's own position is the top left corner of its glyph. Both that pixel and the
        // glyph's centre must lie on a building lot, while the streets may still cut other parts
        // of the glyph.
        const QPoint centre = HouseGenerator::glyphCentre({house.x, house.y});
        QVERIFY2(mLayout.isBuildingLot(house.x, house.y), qPrintable(describe(house)));
        QVERIFY2(mLayout.isBuildingLot(centre.x(), centre.y()), qPrintable(describe(house)));
        QVERIFY2(house.y >= HouseGenerator::CoveredRows, qPrintable(describe(house)));
        // The sum is the first column past the glyph, so equality still fits: the glyph then ends
        // in the last visible column.
        QVERIFY2(house.x + HouseGenerator::GlyphWidth <= HouseGenerator::VisibleColumns,
                 qPrintable(describe(house)));
        QVERIFY2(house.y + HouseGenerator::GlyphHeight <= MapLayout::Height, qPrintable(describe(house)));
        QVERIFY2(house.x >= 0, qPrintable(describe(house)));
    }
}

void TestHouseGenerator::attributesStayInRange() {
    for (const auto& house : mSample) {
        QVERIFY2(std::string("HCM").find(house.style) != std::string::npos, qPrintable(describe(house)));
        QVERIFY2(std::string("TSL").find(house.lotSize) != std::string::npos, qPrintable(describe(house)));
        QVERIFY2(house.askingPrice >= 59900 && house.askingPrice < 600000, qPrintable(describe(house)));
        QVERIFY2(house.floorArea >= 600 && house.floorArea <= 4500, qPrintable(describe(house)));
        QVERIFY2(house.bedrooms >= 1 && house.bedrooms <= 5, qPrintable(describe(house)));
        QVERIFY2(house.fullBath >= 1 && house.fullBath <= 4, qPrintable(describe(house)));
        QVERIFY2(house.halfBath >= 0 && house.halfBath <= 2, qPrintable(describe(house)));
        QVERIFY2(house.yearBuilt >= 1980 && house.yearBuilt <= 2005, qPrintable(describe(house)));
    }
}

void TestHouseGenerator::everyStyleAndLotSizeIsPresent() {
    std::map<char, int> styles, lotSizes;
    for (const auto& house : mSample) {
        ++styles[house.style];
        ++lotSizes[house.lotSize];
    }
    QCOMPARE(styles.size(), std::size_t(3));
    QCOMPARE(lotSizes.size(), std::size_t(3));
    // Indexing a map adds a missing key, so this has to come after the size checks above. Those
    // also prove that the sample is not empty, which dereferencing the maximum below relies on.
    QVERIFY(styles['H'] > styles['C'] && styles['H'] > styles['M']);
    const auto priciest =
        std::max_element(mSample.begin(), mSample.end(),
                         [](const House& a, const House& b) { return a.askingPrice < b.askingPrice; });
    QVERIFY2(priciest->askingPrice > 500000, qPrintable(describe(*priciest)));
}

void TestHouseGenerator::priceRisesWithFloorArea() {
    QVERIFY(correlation(mSample) > 0.7);
    std::vector<int> areas;
    for (const auto& house : mSample)
        areas.push_back(house.floorArea);
    std::sort(areas.begin(), areas.end());
    // The quartiles are read by index from the sorted areas. With 400 houses these are the entries
    // at 100 and 300. Houses equal to a quartile count in its group, so neither group can be
    // empty.
    const int lowerQuartile = areas[areas.size() / 4], upperQuartile = areas[areas.size() * 3 / 4];
    QVERIFY(meanPrice(mSample, [&](const House& h) { return h.floorArea >= upperQuartile; }) >
            1.5 * meanPrice(mSample, [&](const House& h) { return h.floorArea <= lowerQuartile; }));
}

void TestHouseGenerator::attributesFollowStyleAndSurroundings() {
    // Makes a predicate for one style. The inner lambda copies the code because it outlives the
    // call that made it.
    const auto style = [](char code) { return [code](const House& h) { return h.style == code; }; };
    const auto notHouse = [](const House& h) { return h.style != 'H'; };
    const double housePrice = meanPrice(mSample, style('H'));
    QVERIFY(meanPrice(mSample, style('C')) < housePrice);
    QVERIFY(meanPrice(mSample, style('M')) < housePrice);
    QVERIFY(share(mSample, notHouse, [](const House& h) { return h.lotSize != 'L'; }) > 0.85);
    // Exact comparison works here: when each house of the group is selected, hits equals total and
    // the quotient is exactly 1.0.
    QVERIFY(share(mSample, notHouse, [](const House& h) { return h.floorArea < 2000; }) == 1.0);
    QVERIFY(share(mSample, style('H'), [](const House& h) { return h.garage; }) >
            share(mSample, notHouse, [](const House& h) { return h.garage; }));
    // Nearness is measured from the centre of the glyph, not from the corner stored in the house.
    const auto near = [&](const House& h) {
        const QPoint centre = HouseGenerator::glyphCentre({h.x, h.y});
        return mLayout.sceneryDistance(centre.x(), centre.y()) <= 35;
    };
    const auto withView = [](const House& h) { return h.view; };
    // The comparison is strict, so even if no distant house had a view, some near house would
    // still need one.
    QVERIFY(share(mSample, near, withView) > 2 * share(mSample, std::not_fn(near), withView));
}

void TestHouseGenerator::sameSeedGivesSameHouses() {
    // A new generator on the same layout must repeat the sample, so no state may carry over from
    // one generator to the next. The second check needs a default seed other than 2.
    QVERIFY(HouseGenerator(mLayout).generate(HouseGenerator::DefaultCount) == mSample);
    QVERIFY(HouseGenerator(mLayout, 2).generate(HouseGenerator::DefaultCount) != mSample);
}

void TestHouseGenerator::housesSpreadOverAllLots() {
    // Counts houses per lot, keyed by lot number. Lots without a house have no entry, so the map's
    // size is the number of lots in use.
    const auto lotsUsed = [&](const std::vector<House>& houses) {
        std::map<int, int> perLot;
        for (const auto& house : houses)
            ++perLot[mLayout.lotAt(house.x, house.y)];
        return perLot;
    };
    const HouseGenerator generator(mLayout);
    // Precondition for the next check: only with at least as many roomy lots as houses can each
    // house have a lot to itself.
    QVERIFY(generator.roomyLotCount() >= HouseGenerator::DefaultCount);
    QCOMPARE(lotsUsed(mSample).size(), mSample.size());
    const auto crowded = lotsUsed(generator.generate(HouseGenerator::MaxCount));
    // At the largest count each roomy lot must be used, and evenly: ten houses on four lots would
    // have to fall as 3, 3, 2 and 2. Comparing the fewest and the most is enough to show this.
    QCOMPARE(int(crowded.size()), generator.roomyLotCount());
    const auto [fewest, most] = std::minmax_element(crowded.begin(), crowded.end(),
                                                    [](auto a, auto b) { return a.second < b.second; });
    QVERIFY(most->second - fewest->second <= 1);
}

QTEST_MAIN(TestHouseGenerator)
#include "tst_housegenerator.moc"
