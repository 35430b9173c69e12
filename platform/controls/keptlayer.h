#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>

#include <functional>

namespace platform::controls {

// A picture of a container's client area kept between paints, so that a paint which finds nothing
// in the area changed copies it instead of drawing the background and every site again. The parts
// painted into it stay current until it is dropped.
class KeptLayer {
public:
    // Paints part, in the widget's pixels, on a painter whose origin is the widget's.
    using Paint = std::function<void(QPainter& painter, const QRect& part)>;

    // Whether copying the layer onto painter gives exactly the pixels that painting there directly
    // gives: whole-pixel translation alone, opaque source-over drawing onto a raster image of 32-bit
    // pixels, one device pixel per pixel.
    static bool copiesExactly(const QPainter& painter);

    // Nothing in the layer is current any more; its memory is kept for the next paint.
    void drop() { mCurrent = QRegion(); }
    bool holds(const QRect& part) const { return mCurrent.contains(part); }

    // Copies area (inside client) onto target, painting first what of it the layer does not hold yet
    // with paint, clipped to the part, with target's render hints. A layer of another client rectangle
    // or other render hints is painted afresh.
    void show(QPainter& target, const QRect& client, const QRegion& area, const Paint& paint);

private:
    QImage mImage;
    QPoint mOrigin;
    QPainter::RenderHints mHints;
    QRegion mCurrent; // widget pixels
};

} // namespace platform::controls
