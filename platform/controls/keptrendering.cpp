/*
 * Replaces a widget's paint by a copy of its last result when nothing that could alter the pixels
 * has changed. targetOf finds the image behind the widget and the area to be painted there, or
 * nothing where copying would not be exact. paint compares that, and the pixels now under the
 * widget, with what it saved; on a match it copies the result, otherwise it paints directly
 * between two snapshots of the area.
 */
#include "platform/controls/keptrendering.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QStyle>
#include <QWidget>

#include <cmath>
#include <cstring>

namespace platform::controls {

bool styleHoldsStill(const QStyle* style) {
    if (!style)
        return false;
    const QString name = style->name();
    return name == QLatin1String("fusion") || name == QLatin1String("windows");
}

std::optional<KeptPixels::Target> KeptPixels::targetOf(QWidget& widget, const QPaintEvent& event) {
    // One rectangle: the whole widget, or the part of it its containers leave visible.
    const QRegion& region = event.region();
    const QRect exposed = region.boundingRect();
    if (region.rectCount() != 1 || exposed.isEmpty() || !widget.rect().contains(exposed))
        return std::nullopt;
    // This painter serves only to inspect the target. It ends when targetOf returns, before
    // paintDirectly runs.
    QPainter painter(&widget);
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.hasClipping())
        return std::nullopt;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    const QTransform& transform = painter.deviceTransform();
    // Rejects scaling and rotation, and also a shift such as 10.5, which would not map to whole
    // pixels.
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()))
        return std::nullopt;
    const QPoint offset(int(transform.dx()), int(transform.dy()));
    const QRect area = exposed.translated(offset);
    // A shared image would be copied by the first write to it, away from the painter's buffer.
    if (!image->rect().contains(area) || image->depth() % 8 != 0 || image->devicePixelRatio() != 1.0 ||
        !image->isDetached())
        return std::nullopt;
    const QRegion clip = engine->systemClip();
    // The clip must cover the whole area; otherwise part of the saved result would be pixels that
    // the paint never reached.
    if (!clip.isEmpty() && !(QRegion(area) - clip).isEmpty())
        return std::nullopt;
    return Target{
        image, {image->format(), area, painter.opacity(), painter.compositionMode(), painter.renderHints()}};
}

bool KeptPixels::underUnchanged(const QImage& image, const QRect& area) const {
    // Also fails before anything has been saved, since the area is never empty and a null image
    // has no size.
    if (mUnder.size() != area.size() || mUnder.format() != image.format())
        return false;
    // For an area 20 pixels wide at x = 5 in a 32-bit image, 80 bytes are compared from byte 20 of
    // each row, leaving line padding out.
    const std::size_t bytes = std::size_t(area.width()) * std::size_t(image.depth() / 8);
    const std::size_t skip = std::size_t(area.x()) * std::size_t(image.depth() / 8);
    for (int y = 0; y < area.height(); ++y)
        if (std::memcmp(image.constScanLine(area.y() + y) + skip, mUnder.constScanLine(y), bytes) != 0)
            return false;
    return true;
}

// Needs an image of the saved result's format and room for its size at this position; paint
// ensures both by comparing the reach first.
void KeptPixels::copyResultTo(QImage& image, const QPoint& at) const {
    const std::size_t bytes = std::size_t(mResult.width()) * std::size_t(image.depth() / 8);
    const std::size_t skip = std::size_t(at.x()) * std::size_t(image.depth() / 8);
    for (int y = 0; y < mResult.height(); ++y)
        std::memcpy(image.scanLine(at.y() + y) + skip, mResult.constScanLine(y), bytes);
}

void KeptPixels::forget() {
    mUnder = QImage();
    mResult = QImage();
}

bool KeptPixels::paint(QWidget& widget, const QPaintEvent& event, bool lookSame,
                       const std::function<void()>& paintDirectly) {
    const std::optional<Target> target = targetOf(widget, event);
    if (!target) {
        forget();
        paintDirectly();
        return false;
    }
    QImage& image = *target->image;
    const QRect area = target->reach.area;
    // The pixel comparison comes last because it may read every row of the area.
    if (lookSame && target->reach == mReach && !mResult.isNull() && underUnchanged(image, area)) {
        copyResultTo(image, area.topLeft());
        return true;
    }
    // Must be taken before painting, which overwrites these pixels.
    mUnder = image.copy(area);
    paintDirectly();
    mResult = image.copy(area);
    mReach = target->reach;
    return true;
}

} // namespace platform::controls
