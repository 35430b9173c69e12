#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>

#include <functional>
#include <vector>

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
    void drop() {
        mCurrent = QRegion();
        mStale.clear();
    }
    // A part of what the layer holds is out of date: the next show paints it again, however little
    // of it is shown. Parts beyond kMostStale drop the layer instead.
    void markStale(const QRect& part);
    static constexpr std::size_t kMostStale = 256;

    // Copies area (inside client) onto target, painting first the stale parts and what of area the
    // layer does not hold yet, or with whole all of client, with paint, clipped to each part, with
    // target's render hints. A layer of another client rectangle or other render hints is painted
    // afresh.
    void show(QPainter& target, const QRect& client, const QRegion& area, const Paint& paint,
              bool whole = false);

private:
    QImage mImage;
    QPoint mOrigin;
    QPainter::RenderHints mHints;
    QRegion mCurrent; // widget pixels
    std::vector<QRect> mStale;
};

} // namespace platform::controls
