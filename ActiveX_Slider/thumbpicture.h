#pragma once

#include <QImage>

namespace pennatrixocx {

// The picture both thumbs show at their top-left corner: a raised plate pointing downwards,
// 12 × 23 pixels, 24-bit.
QImage thumbPicture();

} // namespace pennatrixocx
