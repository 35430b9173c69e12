/*
 * Builds the town's geometry once, in the constructor, and answers pixel queries from tables
 * afterwards. Streets and scenery are vector paths; lots are cut from the grid cells between
 * avenues and cross streets, then tested against a raster of what the paths block. The surviving
 * lots are written into a per-pixel index, and a second raster of water and park becomes a
 * distance table. Both tables are row by row, Width entries to a row.
 */
#include "tools/samplemap/maplayout.h"

#include "tools/samplemap/random.h"
#include "tools/samplemap/townplan.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace brellix::samplemap {

namespace {

constexpr int Sidewalk = 2;
// Houses keep this far from a street edge or a river bank, so that a glyph's anchor never
// falls on the antialiased rim of either.
constexpr qreal Setback = 3;
// Fixed, and separate from the seed for the houses, so the lots stay the same whatever houses are
// asked for.
constexpr std::uint32_t LayoutSeed = 1771;

QPainterPath straightStreet(QPointF from, QPointF to) {
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

// Turns map coordinates into fractions of a path that begins at start: with start -10 and length
// 722, a label at 351 gives 361 / 722 = 0.5.
std::vector<qreal> labelFractions(const std::vector<int>& labelsAt, int start, int length) {
    std::vector<qreal> fractions;
    for (int at : labelsAt)
        fractions.push_back(qreal(at - start) / length);
    return fractions;
}

QPainterPath widened(const QPainterPath& path, qreal width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

// Rounds up so that no part of an odd-width street reaches into a cell: width 11 gives 6, not 5.5.
int halfWidthAt(const auto& streets, std::size_t index) {
    return int(std::ceil(MapLayout::streetWidth(streets[index].kind) / 2));
}

// The edges of the grid cells along one axis: cell k runs between street k - 1 and street k.
std::vector<std::pair<int, int>> cellSpans(const auto& streets, int extent) {
    // Ends are exclusive, and n streets give n + 1 cells, the last reaching extent. A local street
    // (width 8) at 100 ends one cell at 100 - 4 - 2 = 94 and starts the next at 106. Positions
    // must ascend for this to work.
    std::vector<std::pair<int, int>> spans;
    int start = 0;
    for (std::size_t k = 0; k <= streets.size(); ++k) {
        const int end =
            k < streets.size() ? streets[k].position - halfWidthAt(streets, k) - Sidewalk : extent;
        spans.emplace_back(start, end);
        if (k < streets.size())
            start = streets[k].position + halfWidthAt(streets, k) + Sidewalk;
    }
    return spans;
}

// Shared by the street and the green inside it, so the two keep the same curve.
QPainterPath crescentDrive() {
    QPainterPath crescent({420, 432});
    crescent.cubicTo(424, 488, 566, 488, 572, 432);
    return crescent;
}

char blockLotSize(std::size_t column, std::size_t row, Random& random) {
    const bool downtown = column >= 3 && column <= 4 && row >= 5 && row <= 6;
    const bool southOfRiver = row >= 9;
    // Returns before drawing a number. The generator is shared by all blocks, so an extra or
    // missing draw here would change the lots of the blocks that follow.
    if (downtown || (southOfRiver && column <= 2))
        return 'T';
    const double pick = random.uniform();
    return pick < 0.2 ? 'L' : pick < 0.35 ? 'T' : 'S';
}

// Two-pass chamfer transform with weights 3 and 4: for every pixel about three times its
// Euclidean distance to the nearest black pixel of targets.
std::vector<std::uint16_t> chamferDistances(const QImage& targets) {
    const int width = targets.width(), height = targets.height();
    // 60000 stands for "not reached yet". It exceeds any real distance on a map of this size, and
    // adding a weight of 4 still fits 16 bits.
    std::vector<std::uint16_t> d(std::size_t(width) * height, 60000);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (qRed(targets.pixel(x, y)) == 0)
                d[std::size_t(y) * width + x] = 0;
    const auto relax = [&](int x, int y, int dx, int dy, int weight) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
            return;
        auto& here = d[std::size_t(y) * width + x];
        here = std::uint16_t(std::min<int>(here, d[std::size_t(ny) * width + nx] + weight));
    };
    // The forward pass carries distances right and down from neighbours already visited; the
    // backward pass below carries them left and up. Each needs its own scan direction, and the
    // second builds on the first.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            relax(x, y, -1, 0, 3);
            relax(x, y, 0, -1, 3);
            relax(x, y, -1, -1, 4);
            relax(x, y, 1, -1, 4);
        }
    for (int y = height - 1; y >= 0; --y)
        for (int x = width - 1; x >= 0; --x) {
            relax(x, y, 1, 0, 3);
            relax(x, y, 0, 1, 3);
            relax(x, y, 1, 1, 4);
            relax(x, y, -1, 1, 4);
        }
    return d;
}

} // namespace

// The map rasterised once: which pixels no street, river bank or park takes.
class MapLayout::FreeGround {
public:
    // Painted without antialiasing, so a pixel is either black or white and testing its red
    // channel is enough.
    explicit FreeGround(const QPainterPath& blocked)
        : mImage(Width, Height, QImage::Format_RGB32) {
        mImage.fill(Qt::white);
        QPainter painter(&mImage);
        painter.fillPath(blocked, Qt::black);
    }

    bool isFree(int x, int y) const { return qRed(mImage.pixel(x, y)) != 0; }

    int freePixels(const QRect& area) const {
        int free = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                free += isFree(x, y);
        return free;
    }

private:
    QImage mImage;
};

// The order matters: the green is cut out with the streets, the lots need streets and scenery to
// know what is blocked, and the distances are measured from the finished water and park.
MapLayout::MapLayout() {
    addStreets();
    addScenery();
    addLots();
    measureScenery();
}

qreal MapLayout::streetWidth(StreetKind kind) {
    switch (kind) {
    case StreetKind::Arterial:
        return 14;
    case StreetKind::Secondary:
        return 11;
    case StreetKind::Local:
        break;
    }
    return 8;
}

void MapLayout::addStreets() {
    for (const auto& avenue : townplan::avenues) {
        const qreal x = avenue.position;
        // Paths start and end 10 pixels outside the map, which hides their flat ends. The label
        // fractions must be given the same start and length, or the names shift.
        mStreets.push_back({straightStreet({x, -10}, {x, Height + 10.0}), avenue.kind, avenue.name,
                            labelFractions(avenue.labelsAt, -10, Height + 20)});
    }
    for (const auto& cross : townplan::crossStreets) {
        const qreal y = cross.position;
        mStreets.push_back({straightStreet({-10, y}, {Width + 10.0, y}), cross.kind, cross.name,
                            labelFractions(cross.labelsAt, -10, Width + 20)});
    }
    mStreets.push_back({straightStreet({-10, 503}, {Width + 10.0, 173}),
                        StreetKind::Secondary,
                        "Grand Boulevard",
                        {0.17, 0.8}});

    mStreets.push_back({crescentDrive(), StreetKind::Local, "Crescent Dr", {0.5}});

    // Follows the river's curve about 35 pixels above its centre line, so a change to one course
    // calls for the same change to the other.
    QPainterPath riverRoad({-10, 524});
    riverRoad.cubicTo(80, 502, 150, 575, 250, 566);
    riverRoad.cubicTo(340, 557, 390, 502, 480, 518);
    riverRoad.cubicTo(560, 533, 600, 590, Width + 10.0, 580);
    mStreets.push_back({riverRoad, StreetKind::Local, "River Road", {0.3, 0.86}});
}

void MapLayout::addScenery() {
    mRiverCourse = QPainterPath({-20, 560});
    mRiverCourse.cubicTo(80, 538, 150, 610, 250, 601);
    mRiverCourse.cubicTo(340, 592, 390, 537, 480, 553);
    mRiverCourse.cubicTo(560, 568, 600, 625, Width + 20.0, 615);
    // 17 pixels to either side of the course. blockedArea() repeats the 34 when it adds the
    // setback, so the two must change together.
    mWater = widened(mRiverCourse, 34);

    mParkArea = QRectF(QPointF(350, 98), QPointF(488, 220));
    mPark.addRoundedRect(mParkArea, 5, 5);
    mPark.addPath(crescentGreen());
    QPainterPath pond;
    pond.addEllipse(QPointF(446, 176), 24, 15);
    // The pond counts as water for drawing, blocking and distance, but stays out of mRiverCourse,
    // which carries the river's name.
    mWater.addPath(pond);
    mWater.setFillRule(Qt::WindingFill);
}

// The ground that Crescent Drive encloses with 6th Street is a green.
QPainterPath MapLayout::crescentGreen() const {
    // Closing the curve adds a straight line between its two ends on 6th Street. Taking away the
    // widened streets then leaves the green a sidewalk's width from their edges.
    QPainterPath enclosed = crescentDrive();
    enclosed.closeSubpath();
    QPainterPath streets;
    streets.setFillRule(Qt::WindingFill);
    for (const auto& street : mStreets)
        streets.addPath(widened(street.path, streetWidth(street.kind) + 2 * Sidewalk));
    return enclosed.subtracted(streets);
}

QPainterPath MapLayout::blockedArea() const {
    QPainterPath blocked;
    blocked.setFillRule(Qt::WindingFill);
    for (const auto& street : mStreets)
        blocked.addPath(widened(street.path, streetWidth(street.kind) + 2 * Setback));
    // Only the river gets the setback: mWater below adds the pond at its drawn size, and the park
    // is added at its drawn size too.
    blocked.addPath(widened(mRiverCourse, 34 + 2 * Setback));
    blocked.addPath(mPark);
    blocked.addPath(mWater);
    return blocked;
}

void MapLayout::addLots() {
    // One generator serves all blocks in row order, so changing the loops or the number of draws
    // per block reshuffles the later lots.
    Random random(LayoutSeed);
    const auto columns = cellSpans(townplan::avenues, Width);
    const auto rows = cellSpans(townplan::crossStreets, Height);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < columns.size(); ++column) {
            // QRect built from two points includes both corners, hence the - 1 on the exclusive
            // ends.
            const QRect block(QPoint(columns[column].first, rows[row].first),
                              QPoint(columns[column].second - 1, rows[row].second - 1));
            addBlockLots(block, blockLotSize(column, row, random), random);
        }
    }

    keepLotsOn(FreeGround(blockedArea()));
}

// Drops lots that are mostly blocked and records which pixels belong to the rest. Indexes are
// positions in the kept list, stored in 16 signed bits, so there may be at most 32768 lots.
void MapLayout::keepLotsOn(const FreeGround& ground) {
    mLotIndex.assign(std::size_t(Width) * Height, -1);
    std::vector<Lot> kept;
    for (Lot lot : mLots) {
        // Leaves out the lot's outermost ring, where the painter draws the lot line, and crops to
        // the map so that the pixel reads and index writes below stay in bounds.
        const QRect inside = lot.area.adjusted(1, 1, -1, -1) & QRect(0, 0, Width, Height);
        const int free = ground.freePixels(inside);
        // A lot needs 40 free pixels and 60 percent of its inside: a 15 by 27 lot has 13 * 25 =
        // 325 pixels inside and needs 195.
        if (free < 40 || free < 0.6 * inside.width() * inside.height())
            continue;
        // A building that touches blocked ground is removed, but its lot stays. The contains()
        // test comes first because freePixels() reads pixels without a bounds check.
        if (!inside.contains(lot.building) ||
            ground.freePixels(lot.building) < lot.building.width() * lot.building.height())
            lot.building = QRect();
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (ground.isFree(x, y))
                    mLotIndex[std::size_t(y) * Width + x] = std::int16_t(kept.size());
        kept.push_back(lot);
    }
    mLots = std::move(kept);
}

void MapLayout::addBlockLots(const QRect& block, char size, Random& random) {
    // Also turns away the empty or inverted rectangles that arise where streets lie close
    // together.
    if (block.width() < 12 || block.height() < 12)
        return;
    const int lotWidth = size == 'T' ? 11 : size == 'S' ? 15 : 25;
    const int rows = std::max(1, int(std::lround(block.height() / 27.0)));
    const int columns = std::max(1, int(std::lround(block.width() / double(lotWidth))));
    for (int r = 0; r < rows; ++r) {
        // Edges are computed from the whole block rather than by adding a rounded size, so lots
        // meet without gaps and fill it: 100 pixels in 7 columns gives edges 0, 14, 28, 42, 57,
        // 71, 85, 100.
        const int top = block.top() + block.height() * r / rows;
        const int bottom = block.top() + block.height() * (r + 1) / rows;
        for (int c = 0; c < columns; ++c) {
            const int left = block.left() + block.width() * c / columns;
            const int right = block.left() + block.width() * (c + 1) / columns;
            const QRect area(QPoint(left, top), QPoint(right - 1, bottom - 1));
            const int side = size == 'L' ? random.between(3, 6) : random.between(1, 3);
            const int depth = int(area.height() * random.uniform(0.4, 0.65));
            const int front = random.between(2, 4);
            // Lots in the upper half have their building near the top edge, the others near the
            // bottom. Of three rows, the first two face north; a single row does too.
            const bool facesNorth = 2 * r < rows;
            const int buildingTop = facesNorth ? area.top() + front : area.bottom() - front - depth;
            mLots.push_back(
                {area, QRect(area.left() + side, buildingTop, area.width() - 2 * side, depth), size});
        }
    }
}

void MapLayout::measureScenery() {
    QImage scenery(Width, Height, QImage::Format_RGB32);
    scenery.fill(Qt::white);
    QPainter painter(&scenery);
    painter.fillPath(mWater, Qt::black);
    painter.fillPath(mPark, Qt::black);
    painter.end();
    mSceneryDistance = chamferDistances(scenery);
}

int MapLayout::lotAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height)
        return -1;
    return mLotIndex[std::size_t(y) * Width + x];
}

// Undoes the weight of 3 and rounds down: 10 pixels straight give 30 / 3 = 10, 10 diagonal ones 40
// / 3 = 13 against a true 14.1. Water and park give 0, points off the map -1.
int MapLayout::sceneryDistance(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height)
        return -1;
    return mSceneryDistance[std::size_t(y) * Width + x] / 3;
}

} // namespace brellix::samplemap
