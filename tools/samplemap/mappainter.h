#pragma once

#include "tools/samplemap/labelfont.h"
#include "tools/samplemap/maplayout.h"

#include <QImage>

class QPainter;

namespace brellix::samplemap {

// Draws a MapLayout in the manner of a printed street map. Needs a QGuiApplication for its fonts.
class MapPainter {
public:
    explicit MapPainter(const MapLayout& layout);

    void paint(QPainter& painter) const;
    QImage render() const;

private:
    void paintLots(QPainter& painter) const;
    void paintPark(QPainter& painter) const;
    void paintFootpaths(QPainter& painter) const;
    void paintStreets(QPainter& painter) const;
    void paintStreetBands(QPainter& painter, StreetKind kind) const;
    void paintWater(QPainter& painter) const;
    void paintBridges(QPainter& painter) const;
    void paintStreetNames(QPainter& painter) const;
    void paintSceneryNames(QPainter& painter) const;

    const MapLayout& mLayout;
    LabelFont mLocalFont;
    LabelFont mMajorFont;
    LabelFont mSceneryFont;
};

} // namespace brellix::samplemap
