/*
 * Tests a painter step by step and hands out the image behind it, or null at the first condition
 * that does not hold.
 */
#include "platform/controls/rasterpainter.h"

#include <QPaintEngine>

#include <cmath>

namespace platform::controls {

QImage* plainRasterTarget(const QPainter& painter) {
    // Must come first: an inactive painter has no device to ask for its pixel ratio below.
    if (!painter.isActive())
        return nullptr;
    const QTransform transform = painter.deviceTransform();
    // A translation by 3.0 passes, one by 3.5 does not.
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()))
        return nullptr;
    if (painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.device()->devicePixelRatio() != 1.0)
        return nullptr;
    // Under redirected painting the engine's device can differ from painter.device(), so both have
    // their pixel ratio tested.
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    // Blends onto other formats round to their own depth.
    auto* device = static_cast<QImage*>(engine->paintDevice());
    const bool takesFormat =
        device->format() == QImage::Format_RGB32 || device->format() == QImage::Format_ARGB32_Premultiplied;
    return device->devicePixelRatio() == 1.0 && takesFormat ? device : nullptr;
}

} // namespace platform::controls
