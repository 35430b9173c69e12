/*
 * Makes sample houses that fit a map layout. The constructor collects, for each lot, the positions
 * where a house glyph may stand; generate() shuffles the lots, deals houses out to them in turn
 * and has makeHouse() draw the details. One Random, started from the stored seed, passes through
 * all these steps, so adding, removing or reordering a draw changes the values drawn after it.
 */
#include "tools/samplemap/housegenerator.h"

#include "tools/samplemap/random.h"

#include "app/data/housecolumns.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace brellix::samplemap {

namespace {

// The thresholds are cumulative: on a tiny lot 45% are 'H', the next 33% 'C' and the remaining 22%
// 'M'.
char pickStyle(char lotSize, Random& random) {
    const double pick = random.uniform();
    switch (lotSize) {
    case 'T':
        return pick < 0.45 ? 'H' : pick < 0.78 ? 'C' : 'M';
    case 'L':
        return pick < 0.92 ? 'H' : pick < 0.95 ? 'C' : 'M';
    default:
        return pick < 0.72 ? 'H' : pick < 0.89 ? 'C' : 'M';
    }
}

int pickFloorArea(char style, char lotSize, Random& random) {
    constexpr SampleRange range = houseColumn("FloorArea").sample;
    // These starting values are the ones for style 'M'; the branches below replace them for the
    // other two.
    double median = 950, spread = 0.22, low = range.least, high = 1600;
    if (style == 'C') {
        median = 1050, spread = 0.25, high = 1900;
    } else if (style == 'H') {
        median = lotSize == 'L' ? 2500 : lotSize == 'T' ? 1400 : 1850;
        spread = 0.33, low = 800, high = range.most;
    }
    // The exponential of a normal value centred on 0 has a median of 1, so half the areas fall
    // below the median and large ones stretch further than small ones.
    const double area = std::clamp(median * std::exp(random.normal(0, spread)), low, high);
    // Rounded to tens: 1846 becomes 1850.
    return int(std::lround(area / 10)) * 10;
}

int roundedWithin(double value, int low, int high) {
    return std::clamp(int(std::lround(value)), low, high);
}

bool pickView(int sceneryDistance, Random& random) {
    return random.chance(sceneryDistance <= 35 ? 0.7 : sceneryDistance <= 70 ? 0.3 : 0.06);
}

int pickPrice(const House& house, Random& random) {
    const double perSquareFoot = house.style == 'H' ? 118 : house.style == 'C' ? 100 : 42;
    const double base = house.style == 'M' ? 32000 : 20000;
    // An 'H' of 2000 square feet on a standard lot, built in 2000, comes to 20000 + 2000 * 118 *
    // 1.12 = 284320 before extras and noise.
    const double lotFactor = house.lotSize == 'L' ? 1.1 : house.lotSize == 'T' ? 0.93 : 1.0;
    double price =
        base + house.floorArea * perSquareFoot * lotFactor * (1 + (house.yearBuilt - 1980) * 0.006);
    price += (house.garage ? 9000 : 0) + (house.view ? 28000 : 0);
    price *= std::exp(random.normal(0, 0.09));
    // Very large houses fetch less per square foot, and the market thins out towards the price
    // slider's top, which no price reaches.
    constexpr double knee = HouseGenerator::MostDollars - 50000;
    // The curve joins the straight line smoothly at the knee. A price 50000 above it is reduced to
    // about 31600 above it.
    if (price > knee)
        price = knee + 50000 * (1 - std::exp(-(price - knee) / 50000));
    // Half the prices drop by one hundred, so 256040 becomes 256000 or 255900.
    const int hundreds = int(std::lround(price / 100)) * 100 - (random.chance(0.5) ? 100 : 0);
    const SampleRange& range = houseColumn("AskingPrice").sample;
    // Rounding could still lift a price to the top, so the limit lies one step below it.
    return std::clamp(hundreds, range.least, std::min(range.most, HouseGenerator::MostDollars - 100));
}

} // namespace

HouseGenerator::HouseGenerator(const MapLayout& layout, std::uint32_t seed)
    : mLayout(layout)
    , mSeed(seed) {
    collectAnchors();
}

void HouseGenerator::collectAnchors() {
    std::vector<std::vector<QPoint>> byLot(mLayout.lots().size());
    // The last positions at which a whole glyph still fits.
    const int lastX = VisibleColumns - GlyphWidth;
    const int lastY = MapLayout::Height - GlyphHeight;
    for (int y = CoveredRows; y <= lastY; ++y)
        for (int x = 0; x <= lastX; ++x) {
            const int lot = mLayout.lotAt(x, y);
            const QPoint centre = glyphCentre({x, y});
            // The position itself must belong to a lot, and the glyph's centre must lie on
            // building ground.
            if (lot >= 0 && mLayout.isBuildingLot(centre.x(), centre.y()))
                byLot[std::size_t(lot)].emplace_back(x, y);
        }
    // Lots without a position are left out, so generate() can pick from each list without checking
    // for an empty one.
    for (std::size_t lot = 0; lot < byLot.size(); ++lot)
        if (!byLot[lot].empty())
            mAnchors.emplace_back(int(lot), std::move(byLot[lot]));
}

std::vector<House> HouseGenerator::generate(int count) const {
    Random random(mSeed);
    std::vector<std::size_t> order(mAnchors.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A Fisher-Yates shuffle: each step swaps the last open place with a random one up to and
    // including itself.
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[std::size_t(random.between(0, int(i) - 1))]);

    std::vector<House> houses;
    houses.reserve(std::size_t(std::max(count, 0)));
    // A lot gets its second house only after each lot has one: with 10 lots, house 10 returns to
    // the first. A count of zero or less, or a layout without positions, gives no houses.
    for (int i = 0; i < count && !order.empty(); ++i) {
        const auto& [lot, anchors] = mAnchors[order[std::size_t(i) % order.size()]];
        const QPoint anchor = anchors[std::size_t(random.between(0, int(anchors.size()) - 1))];
        houses.push_back(makeHouse(mLayout.lots()[std::size_t(lot)], anchor, random));
    }
    return houses;
}

House HouseGenerator::makeHouse(const Lot& lot, QPoint anchor, Random& random) const {
    House house;
    house.x = anchor.x();
    house.y = anchor.y();
    house.lotSize = lot.size;
    house.style = pickStyle(lot.size, random);
    house.floorArea = pickFloorArea(house.style, lot.size, random);
    constexpr SampleRange bedrooms = houseColumn("Bedrooms").sample;
    constexpr SampleRange fullBaths = houseColumn("FullBath").sample;
    constexpr SampleRange halfBaths = houseColumn("HalfBath").sample;
    constexpr SampleRange years = houseColumn("YearBuilt").sample;
    const int mostBedrooms = house.style == 'H' ? bedrooms.most : 3;
    // At 1800 square feet the centre is 0.1 + 3 = 3.1 bedrooms before noise.
    house.bedrooms =
        roundedWithin(0.1 + house.floorArea / 600.0 + random.normal(0, 0.5), bedrooms.least, mostBedrooms);
    // Capped by the bedrooms just drawn, so these must come first.
    house.fullBath = roundedWithin(0.4 + house.floorArea / 1300.0 + random.normal(0, 0.4), fullBaths.least,
                                   std::min(fullBaths.most, house.bedrooms));
    house.halfBath = roundedWithin(house.floorArea / 2000.0 - 0.2 + random.normal(0, 0.45), halfBaths.least,
                                   halfBaths.most);
    house.yearBuilt = random.between(years.least, years.most);
    house.garage = random.chance(house.style == 'H' ? 0.8 : house.style == 'C' ? 0.45 : 0.15);
    const QPoint centre = glyphCentre(anchor);
    house.view = pickView(mLayout.sceneryDistance(centre.x(), centre.y()), random);
    // Drawn after the fields it depends on: style, lot, area, year, garage and view.
    house.askingPrice = pickPrice(house, random);
    // A column without a model takes any value of its range; a code column one of its codes.
    for (const HouseColumn& column : houseColumns) {
        // Must skip the same columns as the CSV writer, which matches these values to columns by
        // order alone.
        if (kindOf(column) == HouseValueKind::Counter || isModelled(column.name))
            continue;
        const HouseValueKind kind = kindOf(column);
        // For a code column the index of the code is stored, not its letter; the writer looks the
        // letter up.
        house.drawn.push_back(kind == HouseValueKind::Code
                                  ? random.between(0, int(std::string_view(column.codes).size()) - 1)
                              : kind == HouseValueKind::YesNo ? random.between(0, 1)
                                                              : random.between(column.sample.least, column.sample.most));
    }
    return house;
}

} // namespace brellix::samplemap
