#pragma once

#include <QImage>
#include <QPainter>

namespace platform::controls {

// The image painter writes when its pixels can be copied or blended into it by hand with the
// result drawing gives: a raster image of 32-bit pixels (RGB32 or premultiplied ARGB32), one device
// pixel per pixel, a whole-pixel translation alone, opaque source-over. Null for any other painter.
QImage* plainRasterTarget(const QPainter& painter);

} // namespace platform::controls
