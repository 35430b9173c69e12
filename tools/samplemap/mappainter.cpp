/*
 * Paints the layout in layers, where later layers hide earlier ones: ground and lots, streets with
 * park and water woven between them, then the names. Streets are drawn as a wide dark casing under
 * a narrower coloured band. The layout supplies the geometry and is only read; the colours and
 * fonts are held here. Changing the order of the calls changes what crosses over what.
 */
#include "tools/samplemap/mappainter.h"

#include "tools/samplemap/random.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace brellix::samplemap {

namespace {

// The fonts are read from this folder when a MapPainter is constructed, and LabelFont throws if
// one cannot be loaded.
const QString FontFolder = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

const QColor Ground(0xf3, 0xed, 0xdc);
const QColor LotLine(0xe3, 0xd8, 0xbf);
const QColor Building(0xdf, 0xd2, 0xb9);
const QColor BuildingEdge(0xc6, 0xb6, 0x98);
const QColor ParkFill(0xc4, 0xe0, 0xa4);
const QColor ParkEdge(0x8c, 0xbb, 0x72);
const QColor Tree(0x9f, 0xcb, 0x84);
const QColor WaterFill(0xa8, 0xd0, 0xec);
const QColor WaterEdge(0x76, 0xa9, 0xd3);
const QColor Casing(0xb4, 0xab, 0x9b);
const QColor MajorCasing(0xb8, 0x98, 0x4c);
const QColor NameInk(0x3a, 0x3a, 0x3a);

bool isMajor(StreetKind kind) {
    return kind != StreetKind::Local;
}

QColor bandColour(StreetKind kind) {
    switch (kind) {
    case StreetKind::Arterial:
        return {0xf8, 0xd2, 0x5c};
    case StreetKind::Secondary:
        return {0xfd, 0xee, 0xa8};
    case StreetKind::Local:
        break;
    }
    return Qt::white;
}

// Flat caps end a street exactly where its path ends, so Crescent Drive does not bulge past the
// street it meets.
QPen streetPen(const QColor& colour, qreal width) {
    return QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
}

// The halo goes first because its stroke straddles the outline: 1.2 pixels show outside the
// letters, and the ink then covers the half that falls inside.
void paintHaloed(QPainter& painter, const QPainterPath& text, const QColor& ink, const QColor& halo) {
    painter.strokePath(text, QPen(halo, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(text, ink);
}

} // namespace

// Keeps a reference to layout, which must outlive the painter.
MapPainter::MapPainter(const MapLayout& layout)
    : mLayout(layout)
    , mLocalFont(FontFolder + "DejaVuSans.ttf", 7.5)
    , mMajorFont(FontFolder + "DejaVuSans-Bold.ttf", 8.5)
    , mSceneryFont(FontFolder + "DejaVuSans-Bold.ttf", 10) {}

// A new QImage holds undefined pixels; paint() covers them by filling the whole map with the
// ground colour first.
QImage MapPainter::render() const {
    QImage image(MapLayout::Width, MapLayout::Height, QImage::Format_RGB32);
    QPainter painter(&image);
    paint(painter);
    return image;
}

void MapPainter::paint(QPainter& painter) const {
    painter.save();
    // Lots are drawn without antialiasing for sharp one-pixel lines; the curves and slanted
    // streets that follow need it. The save and restore around this return the caller's painter
    // unchanged.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, MapLayout::Width, MapLayout::Height), Ground);
    paintLots(painter);
    painter.setRenderHint(QPainter::Antialiasing, true);
    paintStreets(painter);
    paintStreetNames(painter);
    paintSceneryNames(painter);
    painter.restore();
}

void MapPainter::paintLots(QPainter& painter) const {
    for (const auto& lot : mLayout.lots()) {
        painter.setPen(LotLine);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline drawn by drawRect() covers one column and row more than the
        // rectangle's size, so the rectangle is shrunk to keep the line on the lot's own pixels.
        painter.drawRect(lot.area.adjusted(0, 0, -1, -1));
        if (lot.building.isEmpty())
            continue;
        painter.setPen(BuildingEdge);
        painter.setBrush(Building);
        painter.drawRect(lot.building.adjusted(0, 0, -1, -1));
    }
}

void MapPainter::paintPark(QPainter& painter) const {
    painter.fillPath(mLayout.park(), ParkFill);
    painter.save();
    painter.setClipPath(mLayout.park(), Qt::IntersectClip);
    // About one tree per 250 square pixels of green, scattered the same way on every run.
    Random random(404);
    const QRectF bounds = mLayout.park().boundingRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Tree);
    for (int i = 0; i < 350; ++i) {
        const QPointF at(random.uniform(bounds.left(), bounds.right()),
                         random.uniform(bounds.top(), bounds.bottom()));
        // These are 350 tries, not 350 trees: the bounds span both the park and the crescent's
        // green, and points between them are skipped. The clip trims trees that overlap the
        // border.
        if (mLayout.park().contains(at))
            painter.drawEllipse(at, 2.5, 2.5);
    }
    paintFootpaths(painter);
    painter.restore();
    // Drawn after the clip is lifted, since the clip would cut off the outer half of the border
    // line.
    painter.strokePath(mLayout.park(), QPen(ParkEdge, 1));
}

void MapPainter::paintFootpaths(QPainter& painter) const {
    const QRectF area = mLayout.parkArea();
    // The points are offsets from the park's rectangle, so the paths move with it. Water is
    // painted later and covers them where they meet the pond.
    QPainterPath footpath(area.topLeft() + QPointF(0, 30));
    footpath.cubicTo(area.left() + 50, area.top() + 20, area.left() + 40, area.bottom() - 10, area.right(),
                     area.bottom() - 40);
    footpath.moveTo(area.left() + 60, area.bottom());
    footpath.cubicTo(area.left() + 70, area.top() + 60, area.right() - 30, area.top() + 40, area.right() - 20,
                     area.top());
    painter.strokePath(footpath, QPen(QColor(0xf2, 0xea, 0xd0), 2.2));
}

void MapPainter::paintStreets(QPainter& painter) const {
    // Casings of all streets come before any band, so the bands run through the junctions
    // unbroken. The extra 2 leaves a one-pixel edge on either side: a local street has a band of 8
    // on a casing of 10.
    for (const auto& street : mLayout.streets())
        painter.strokePath(street.path, streetPen(isMajor(street.kind) ? MajorCasing : Casing,
                                                  MapLayout::streetWidth(street.kind) + 2));
    paintStreetBands(painter, StreetKind::Local);
    // The park is laid over the streets that would run through it.
    paintPark(painter);
    paintStreetBands(painter, StreetKind::Secondary);
    paintStreetBands(painter, StreetKind::Arterial);
    // The water covers all streets it crosses; paintBridges() then brings back the major ones, so
    // it must come second.
    paintWater(painter);
    paintBridges(painter);
}

// Major streets cross the river on bridges; local ones end at its banks.
void MapPainter::paintBridges(QPainter& painter) const {
    QPainterPathStroker banks;
    banks.setWidth(8);
    painter.save();
    // Restricts the redrawing to the water and 4 pixels beyond its edge, half the stroker's width
    // of 8. The dark railings, 1.5 pixels on either side, therefore appear just at the crossings.
    painter.setClipPath(mLayout.water() + banks.createStroke(mLayout.water()), Qt::IntersectClip);
    for (const auto& street : mLayout.streets())
        if (isMajor(street.kind))
            painter.strokePath(street.path,
                               streetPen(QColor(0x55, 0x55, 0x55), MapLayout::streetWidth(street.kind) + 3));
    paintStreetBands(painter, StreetKind::Secondary);
    paintStreetBands(painter, StreetKind::Arterial);
    painter.restore();
}

void MapPainter::paintStreetBands(QPainter& painter, StreetKind kind) const {
    for (const auto& street : mLayout.streets())
        if (street.kind == kind)
            painter.strokePath(street.path, streetPen(bandColour(kind), MapLayout::streetWidth(kind)));
}

void MapPainter::paintWater(QPainter& painter) const {
    painter.fillPath(mLayout.water(), WaterFill);
    painter.strokePath(mLayout.water(), QPen(WaterEdge, 1));
}

void MapPainter::paintStreetNames(QPainter& painter) const {
    for (const auto& street : mLayout.streets()) {
        // The halo below takes the band's colour, so it blends into the street and clears only the
        // casing and whatever else the letters touch.
        const LabelFont& font = isMajor(street.kind) ? mMajorFont : mLocalFont;
        for (qreal at : street.labelPositions)
            paintHaloed(painter, font.alongPath(street.name, street.path, at), NameInk,
                        bandColour(street.kind));
    }
}

void MapPainter::paintSceneryNames(QPainter& painter) const {
    const QPainterPath river = mSceneryFont.alongPath("Zudu River", mLayout.riverCourse(), 0.42);
    paintHaloed(painter, river, QColor(0x2e, 0x62, 0x9c), WaterFill);
    const QRectF park = mLayout.parkArea();
    // Moved left of the middle and near the top, to (401, 120) with the present park, which keeps
    // the name above the pond.
    paintHaloed(painter,
                mSceneryFont.centredAt("Linden Park", QPointF(park.center().x() - 18, park.top() + 22)),
                QColor(0x2f, 0x5e, 0x22), ParkFill);
}

} // namespace brellix::samplemap
