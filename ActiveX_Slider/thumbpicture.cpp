#include "ActiveX_Slider/thumbpicture.h"

#include <QColor>

namespace pennatrixocx {

namespace {

constexpr int kWidth = 12;
constexpr int kHeight = 23;
constexpr int kPlateLeft = 1; // a one-pixel margin all round
constexpr int kPlateTop = 1;
constexpr int kPlateExtent = 10; // eleven pixels wide: columns 1 to 11
constexpr int kSquareRows = 16;
constexpr int kTipRows = 5;

const QColor kFace(191, 191, 191);
const QColor kLight(223, 223, 223);
const QColor kDarkGrey(127, 127, 127);

// The plate's first and last column in a row, or an empty range outside it. The top sixteen rows
// are full width; then each row narrows by one pixel on each side, down to a one-pixel tip.
bool plateSpan(int row, int& first, int& last) {
    const int r = row - kPlateTop;
    if (r < 0 || r >= kSquareRows + kTipRows)
        return false;
    const int inset = r < kSquareRows ? 0 : r - kSquareRows + 1;
    first = kPlateLeft + inset;
    last = kPlateLeft + kPlateExtent - inset;
    return first <= last;
}

// The colour of one plate pixel: highlights along the top and left edges, shadows along the right
// (slanted) edge, black at the tip.
QColor plateColor(int x, int y, int first, int last) {
    const int r = y - kPlateTop;
    const bool tip = first == last;
    if (tip || x == last)
        return Qt::black;
    if (r == 0 || x == first)
        return Qt::white;
    if (x == last - 1)
        return kDarkGrey;
    if (r == 1 || x == first + 1)
        return kLight;
    return kFace;
}

} // namespace

QImage thumbPicture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    image.fill(kFace);
    for (int y = 0; y < kHeight; ++y) {
        int first = 0;
        int last = -1;
        if (!plateSpan(y, first, last))
            continue;
        for (int x = first; x <= last; ++x)
            image.setPixelColor(x, y, plateColor(x, y, first, last));
    }
    return image;
}

} // namespace pennatrixocx
