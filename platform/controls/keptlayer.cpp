#include "platform/controls/keptlayer.h"

#include <QPaintEngine>

#include <cmath>

namespace platform::controls {

bool KeptLayer::copiesExactly(const QPainter& painter) {
    const QTransform& transform = painter.transform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()))
        return false;
    if (painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.device()->devicePixelRatio() != 1.0)
        return false;
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return false;
    // Glyphs blended onto an opaque 32-bit pixel give the same result in the layer as in place; other
    // formats round each blend to their own depth.
    const auto* device = static_cast<const QImage*>(engine->paintDevice());
    return device->devicePixelRatio() == 1.0 && (device->format() == QImage::Format_RGB32 ||
                                                 device->format() == QImage::Format_ARGB32_Premultiplied);
}

void KeptLayer::show(QPainter& target, const QRect& client, const QRegion& area, const Paint& paint) {
    if (mImage.size() != client.size()) {
        mImage = QImage(client.size(), QImage::Format_ARGB32_Premultiplied);
        mCurrent = QRegion();
    }
    if (mOrigin != client.topLeft() || mHints != target.renderHints()) {
        mOrigin = client.topLeft();
        mHints = target.renderHints();
        mCurrent = QRegion();
    }
    const QRegion missing = area - mCurrent;
    if (!missing.isEmpty()) {
        // One pass over the parts' bounds: painting a part that is current again changes nothing.
        const QRect part = missing.boundingRect() & client;
        QPainter layer(&mImage);
        layer.translate(-client.topLeft());
        layer.setRenderHints(mHints);
        layer.setClipRect(part);
        paint(layer, part);
        mCurrent += part;
    }
    for (const QRect& part : area)
        target.drawImage(part.topLeft(), mImage, part.translated(-client.topLeft()));
}

} // namespace platform::controls
