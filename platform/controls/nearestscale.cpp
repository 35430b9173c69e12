/*
 * Works out once, for each axis, which source pixel every scaled pixel comes from, then copies any
 * part of the scaled picture by table lookup. The constructor fills both tables through sourcesOf,
 * and copy only reads them.
 */
#include "platform/controls/nearestscale.h"

namespace platform::controls {

namespace {

// Pixel k of a strip of length from holds k; Qt scales the strip and each pixel then names its source.
std::vector<int> sourcesOf(int from, int to, Qt::Orientation along) {
    const bool across = along == Qt::Horizontal;
    QImage strip(across ? from : 1, across ? 1 : from, QImage::Format_RGB32);
    for (int k = 0; k < from; ++k)
        strip.setPixel(across ? k : 0, across ? 0 : k, 0xff000000u | QRgb(k));
    const QImage scaled =
        strip.scaled(across ? to : 1, across ? 1 : to, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // A target length of zero or less gives an empty table. Scaling 2 pixels to 4 gives 0, 0, 1,
    // 1.
    std::vector<int> sources(std::size_t(to > 0 ? to : 0));
    for (int k = 0; k < to; ++k)
        sources[std::size_t(k)] = int(scaled.pixel(across ? k : 0, across ? 0 : k) & 0xffffffu);
    return sources;
}

} // namespace

NearestScale::NearestScale(QSize from, QSize to)
    : mSize(to)
    , mColumns(sourcesOf(from.width(), to.width(), Qt::Horizontal))
    , mRows(sourcesOf(from.height(), to.height(), Qt::Vertical)) {}

void NearestScale::copy(const QImage& picture, const QRect& part, QImage& into) const {
    // An image that already fits is reused, so repeated copies of one size need no new allocation.
    if (into.size() != part.size() || into.format() != picture.format())
        into = QImage(part.size(), picture.format());
    // Nothing checks the range here: part must lie inside size(), or the lookups run past the
    // tables.
    const int* columns = mColumns.data() + part.left();
    for (int y = 0; y < part.height(); ++y) {
        const auto* from =
            reinterpret_cast<const QRgb*>(picture.constScanLine(mRows[std::size_t(part.top() + y)]));
        auto* to = reinterpret_cast<QRgb*>(into.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            to[x] = from[columns[x]];
    }
}

} // namespace platform::controls
