#pragma once

#include <QPainterPath>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

namespace brellix::samplemap {

class Random;

enum class StreetKind { Local, Secondary, Arterial };

struct Street {
    QPainterPath path;
    StreetKind kind = StreetKind::Local;
    QString name;
    // Where along the street its name is written, as fractions of its length.
    std::vector<qreal> labelPositions;
};

struct Lot {
    QRect area;
    QRect building;
    char size = 'S'; // 'T' tiny, 'S' standard, 'L' large
};

// The geometry of the sample town: streets, river, park and building lots, together with the
// pixel queries the house generator needs. The painter draws exactly these shapes, so the
// houses placed with these queries stand where the picture shows lots.
class MapLayout {
public:
    static constexpr int Width = 640;
    static constexpr int Height = 702;

    MapLayout();

    static qreal streetWidth(StreetKind kind);

    const std::vector<Street>& streets() const { return mStreets; }
    const std::vector<Lot>& lots() const { return mLots; }
    const QPainterPath& water() const { return mWater; }
    // The centre line of the river, along which its name is written.
    const QPainterPath& riverCourse() const { return mRiverCourse; }
    const QPainterPath& park() const { return mPark; }
    QRectF parkArea() const { return mParkArea; }

    // Index into lots() of the lot that pixel (x, y) belongs to, or -1 off every lot.
    int lotAt(int x, int y) const;
    bool isBuildingLot(int x, int y) const { return lotAt(x, y) >= 0; }
    // Approximate distance in pixels from (x, y) to the nearest water or park pixel.
    int sceneryDistance(int x, int y) const;

private:
    void addStreets();
    void addScenery();
    void addLots();
    class FreeGround;

    void addBlockLots(const QRect& block, char size, Random& random);
    void keepLotsOn(const FreeGround& ground);
    void measureScenery();
    QPainterPath blockedArea() const;
    QPainterPath crescentGreen() const;

    std::vector<Street> mStreets;
    std::vector<Lot> mLots;
    QPainterPath mWater;
    QPainterPath mRiverCourse;
    QPainterPath mPark;
    QRectF mParkArea;
    std::vector<std::int16_t> mLotIndex;
    std::vector<std::uint16_t> mSceneryDistance;
};

} // namespace brellix::samplemap
