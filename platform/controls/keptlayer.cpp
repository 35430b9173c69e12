#include "platform/controls/keptlayer.h"

#include "platform/controls/rasterpainter.h"

namespace platform::controls {

bool KeptLayer::copiesExactly(const QPainter& painter) {
    return plainRasterTarget(painter) != nullptr;
}

void KeptLayer::markStale(const QRect& part) {
    if (mCurrent.isEmpty() || part.isEmpty())
        return;
    if (mStale.size() >= kMostStale) {
        drop();
        return;
    }
    mStale.push_back(part);
}

void KeptLayer::show(QPainter& target, const QRect& client, const QRegion& area, const Paint& paint,
                     bool whole) {
    if (mImage.size() != client.size()) {
        // Every pixel of the layer is opaque: kept without alpha, a copy of it is a plain copy of rows.
        mImage = QImage(client.size(), QImage::Format_RGB32);
        drop();
    }
    if (mOrigin != client.topLeft() || mHints != target.renderHints()) {
        mOrigin = client.topLeft();
        mHints = target.renderHints();
        drop();
    }
    const QRegion missing = (whole ? QRegion(client) : area) - mCurrent;
    if (!missing.isEmpty() || !mStale.empty()) {
        QPainter layer(&mImage);
        layer.translate(-client.topLeft());
        layer.setRenderHints(mHints);
        const auto paintPart = [&layer, &paint](const QRect& part) {
            layer.setClipRect(part);
            paint(layer, part);
        };
        // Each stale part from scratch, background first: parts that overlap give what one pass gives.
        for (const QRect& stale : mStale)
            if (const QRect part = stale & client; !part.isEmpty())
                paintPart(part);
        mStale.clear();
        if (!missing.isEmpty()) {
            // One pass over the parts' bounds: painting a part that is current again changes nothing.
            const QRect part = missing.boundingRect() & client;
            paintPart(part);
            mCurrent += part;
        }
    }
    for (const QRect& part : area)
        target.drawImage(part.topLeft(), mImage, part.translated(-client.topLeft()));
}

} // namespace platform::controls
