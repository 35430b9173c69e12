#pragma once

#include "app/data/housecheck.h"
#include "app/data/mapwindowlayout.h"
#include "tools/samplemap/house.h"
#include "tools/samplemap/maplayout.h"

#include <QPoint>

#include <cstdint>
#include <vector>

namespace brellix::samplemap {

class Random;

// Places houses on the building lots of a MapLayout and gives them believable attributes:
// bigger houses cost more, condos and mobiles are smaller and cheaper, a view of the river or
// the park is likelier close to them. Every house is one that some setting of the filters shows, its
// glyph whole in the part of the map the window shows. The same seed gives the same houses.
class HouseGenerator {
public:
    // A glyph is drawn with its top-left corner at the house's position.
    static constexpr int GlyphWidth = 33;
    static constexpr int GlyphHeight = 41;
    // Rows of the map hidden behind the details frame, and columns of the map the map box shows, as
    // the window's layout has them.
    static constexpr int CoveredRows = mapSight().top;
    static constexpr int VisibleColumns = mapSight().right;
    // The top of the price slider: no house costs more, so that its whole range shows every house.
    static constexpr int MostDollars = kMostThousandsOnPriceSlider * 1000;
    static constexpr std::uint32_t DefaultSeed = 1980;
    static constexpr int DefaultCount = 400;
    static constexpr int MaxCount = 32767;

    explicit HouseGenerator(const MapLayout& layout, std::uint32_t seed = DefaultSeed);

    // count houses, spread over all lots: each lot gets one before any gets a second.
    std::vector<House> generate(int count) const;

    // How many lots have room for a house; up to that many houses each get a lot of their own.
    int roomyLotCount() const { return int(mAnchors.size()); }

    static QPoint glyphCentre(QPoint topLeft) { return topLeft + QPoint(GlyphWidth / 2, GlyphHeight / 2); }

private:
    void collectAnchors();
    House makeHouse(const Lot& lot, QPoint anchor, Random& random) const;

    const MapLayout& mLayout;
    std::uint32_t mSeed;
    // For each lot that can hold a house, its index and every position a house may take on it.
    std::vector<std::pair<int, std::vector<QPoint>>> mAnchors;
};

} // namespace brellix::samplemap
