/*
 * Paints 32-bit images straight into the pixels of a painter's raster image, front to back, so
 * that a pixel covered by an opaque one in front is not written again. A bitmap holds a bit for
 * each pixel that is either closed to painting or already final; begin fills it from the clip, and
 * add skips what is set and sets what it writes opaquely. Partly transparent pixels are put aside
 * in mDeferred and blended by finish, once everything behind them is in place. The order is
 * therefore begin, add from the frontmost image to the backmost, then finish.
 */
#include "platform/controls/spanfill.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace platform::controls {

namespace {

// The bits of columns first .. last (inclusive, 0 .. 63) of one word.
std::uint64_t bitsOf(int first, int last) {
    // A shift by 64 is undefined, so last == 63 has its own case. For columns 2 .. 4, upTo is 31
    // and the bits below 2 are 3, which leaves 28.
    const std::uint64_t upTo = last == 63 ? ~std::uint64_t(0) : (std::uint64_t(1) << (last + 1)) - 1;
    return upTo & ~((std::uint64_t(1) << first) - 1);
}

// The engine type and the device type are both tested because the cast below is valid only for a
// QImage; null otherwise.
QImage* rasterImageOf(const QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    return static_cast<QImage*>(engine->paintDevice());
}

} // namespace

// Direct writes match the painter only if each source pixel lands on one device pixel, unscaled
// and at full opacity. An offset of 2.5 is refused, since its floor is 2.
bool SpanFill::writesExactly(const QPainter& painter) {
    if (!painter.isActive())
        return false;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()))
        return false;
    if (painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.device()->devicePixelRatio() != 1.0)
        return false;
    const QImage* device = rasterImageOf(painter);
    return device && device->devicePixelRatio() == 1.0 && takes(*device);
}

bool SpanFill::begin(QPainter& painter, const QRect& area) {
    // State is emptied before the test, so after a refusal mRows is 0 and add does nothing.
    mDeferred.clear();
    mArea = QRect();
    mRows = 0;
    if (!writesExactly(painter))
        return false;
    QImage& device = *rasterImageOf(painter);
    const QTransform transform = painter.deviceTransform();
    // Loses no fraction: writesExactly has let only whole offsets through.
    mToDevice = QPoint(int(transform.dx()), int(transform.dy()));
    mArea = area.normalized().translated(mToDevice) & device.rect();
    if (mArea.isEmpty()) {
        mArea = QRect();
        // Nothing to paint is no refusal: the result is true, and with mRows still 0 each add
        // returns at once.
        return true;
    }
    // The engine already holds the image's own pixels; bits() could detach a shared one from it.
    mBits = const_cast<std::uint8_t*>(device.constBits());
    mBytesPerLine = device.bytesPerLine();
    QRegion open(mArea);
    // The system clip is already in device pixels, while the painter's clip region is in its own
    // coordinates and needs the shift. An empty system clip counts as none.
    const QRegion system = painter.paintEngine()->systemClip();
    if (!system.isEmpty())
        open &= system;
    if (painter.hasClipping())
        open &= painter.clipRegion().translated(mToDevice);
    mRows = std::size_t(mArea.height());
    // Words are stored column after column, so that closed runs down adjacent memory. An area 100
    // wide and 10 high takes 2 * 10 words, and word 1 of row 3 is at index 13. All bits start set;
    // those past the area's width stay so and never look open.
    mOutside.assign(std::size_t(mArea.width() + 63) / 64 * mRows, ~std::uint64_t(0));
    for (const QRect& part : open) {
        const int x0 = part.left() - mArea.left(), x1 = part.right() - mArea.left();
        for (int w = x0 / 64; w <= x1 / 64; ++w) {
            const std::uint64_t bits = bitsOf(w == x0 / 64 ? x0 % 64 : 0, w == x1 / 64 ? x1 % 64 : 63);
            std::uint64_t* column = mOutside.data() + std::size_t(w) * mRows;
            for (int y = part.top() - mArea.top(); y <= part.bottom() - mArea.top(); ++y)
                column[y] &= ~bits;
        }
    }
    mWritten = mOutside;
    return true;
}

// Keeps the area and its clip for another round of add; pixels already written to the image stay
// as they are.
void SpanFill::restart() {
    mDeferred.clear();
    mWritten = mOutside;
}

// Columns 60 .. 70 give first word 0 and two words, with bits 60 .. 63 and 0 .. 6. mNeed only
// grows, so entries from mWordCount on are left over from wider images.
void SpanFill::select(int x0, int x1) {
    mFirstWord = x0 / 64;
    mWordCount = x1 / 64 - mFirstWord + 1;
    if (mNeed.size() < std::size_t(mWordCount))
        mNeed.resize(std::size_t(mWordCount));
    for (int k = 0; k < mWordCount; ++k)
        mNeed[std::size_t(k)] = bitsOf(k == 0 ? x0 % 64 : 0, k == mWordCount - 1 ? x1 % 64 : 63);
}

bool SpanFill::closed(int y0, int y1) const {
    std::uint64_t missing = 0;
    for (int k = 0; k < mWordCount; ++k) {
        const std::uint64_t need = mNeed[std::size_t(k)];
        const std::uint64_t* column = mWritten.data() + std::size_t(mFirstWord + k) * mRows;
        for (int y = y0; y <= y1; ++y)
            missing |= need & ~column[y];
    }
    return missing == 0;
}

// The key changes when an image's pixels do, so each content is scanned once. Clearing the map
// ends every reference returned earlier: use one before the next call.
const SpanFill::Masks& SpanFill::masksOf(const QImage& image) {
    const auto found = mMasks.find(image.cacheKey());
    if (found != mMasks.end())
        return found->second;
    // Images that come and go (not the glyphs' own, which stay) must not pile up here.
    if (mMasks.size() >= 4096)
        mMasks.clear();
    Masks masks;
    masks.wordsPerRow = (image.width() + 63) / 64;
    const std::size_t words = std::size_t(masks.wordsPerRow) * std::size_t(image.height());
    masks.opaque.assign(words, 0);
    masks.painted.assign(words, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        const std::size_t base = std::size_t(y) * std::size_t(masks.wordsPerRow);
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t alpha = row[x] >> 24;
            const std::uint64_t bit = std::uint64_t(1) << (x % 64);
            if (alpha != 0)
                masks.painted[base + std::size_t(x / 64)] |= bit;
            if (alpha == 255)
                masks.opaque[base + std::size_t(x / 64)] |= bit;
        }
    }
    return mMasks.emplace(image.cacheKey(), std::move(masks)).first->second;
}

namespace {

// The 64 bits from bit `from` on of a row of words, zero outside it.
std::uint64_t bitsFrom(const std::uint64_t* row, int words, int from) {
    // The shift rounds down for negative positions too: from -30 gives word -1 and shift 34, so
    // the image's bit 0 arrives at bit 30.
    const int word = from >> 6;
    const int shift = from & 63;
    const std::uint64_t low = word >= 0 && word < words ? row[word] : 0;
    if (shift == 0)
        return low;
    const std::uint64_t high = word + 1 >= 0 && word + 1 < words ? row[word + 1] : 0;
    return low >> shift | high << (64 - shift);
}

// Copies the pixels of the set bits of one word, run by run.
inline void copyBits(std::uint64_t bits, std::uint32_t* target, const std::uint32_t* source) {
    while (bits) {
        const int start = std::countr_zero(bits);
        const std::uint64_t from = bits >> start;
        const int end = from == ~std::uint64_t(0) ? 64 : start + std::countr_one(from);
        for (int x = start; x < end; ++x)
            target[x] = source[x];
        // Shifting by 64 below would be undefined, and no bits are left anyway.
        if (end == 64)
            break;
        bits &= ~std::uint64_t(0) << end;
    }
}

} // namespace

// Where images overlap, the one added first wins, so callers go from front to back.
void SpanFill::add(const QImage& image, QPoint topLeft) {
    if (!takes(image) || mRows == 0)
        return;
    // In the area's columns and rows; the hottest test of a paint, so not through QRect's calls.
    const int left = topLeft.x() + mToDevice.x() - mArea.left(),
              top = topLeft.y() + mToDevice.y() - mArea.top();
    const int x0 = std::max(left, 0), x1 = std::min(left + image.width(), mArea.width()) - 1;
    const int y0 = std::max(top, 0), y1 = std::min(top + image.height(), mArea.height()) - 1;
    if (x0 > x1 || y0 > y1)
        return;
    select(x0, x1);
    if (closed(y0, y1))
        return;
    const qsizetype sourceLine = image.bytesPerLine();
    // Rows placed so that their index is the area's column.
    auto* target =
        reinterpret_cast<std::uint32_t*>(mBits + qsizetype(y0 + mArea.top()) * mBytesPerLine) + mArea.left();
    // Moved back by left, so the area's column indexes both rows: with left 30, column 32 reads
    // the image's pixel 2.
    const auto* source =
        reinterpret_cast<const std::uint32_t*>(image.constBits() + qsizetype(y0 - top) * sourceLine) - left;
    const auto nextRow = [&] {
        target = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target) + mBytesPerLine);
        source = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(source) +
                                                        sourceLine);
    };
    std::uint64_t* const firstColumn = mWritten.data() + std::size_t(mFirstWord) * mRows;
    if (image.format() == QImage::Format_RGB32 && mWordCount == 1) {
        // Most glyphs lie within one word: its bits and its column stay the same from row to row.
        const std::uint64_t need = mNeed[0];
        const int column = mFirstWord * 64;
        for (int y = y0; y <= y1; ++y, nextRow()) {
            std::uint64_t& written = firstColumn[y];
            const std::uint64_t open = need & ~written;
            if (!open)
                continue;
            written |= need;
            // With no gap in the row's span, a single copy does it.
            if (open == need)
                std::memcpy(target + x0, source + x0, std::size_t(x1 - x0 + 1) * sizeof(std::uint32_t));
            else
                copyBits(open, target + column, source + column);
        }
        return;
    }
    if (image.format() == QImage::Format_RGB32) {
        for (int y = y0; y <= y1; ++y, nextRow()) {
            std::uint64_t* written = firstColumn + y;
            for (int k = 0; k < mWordCount; ++k, written += mRows) {
                const std::uint64_t need = mNeed[std::size_t(k)];
                const std::uint64_t open = need & ~*written;
                *written |= need;
                const int column = (mFirstWord + k) * 64;
                copyBits(open, target + column, source + column);
            }
        }
        return;
    }
    const Masks& masks = masksOf(image);
    const std::uint64_t* opaqueRow =
        masks.opaque.data() + std::size_t(y0 - top) * std::size_t(masks.wordsPerRow);
    const std::uint64_t* paintedRow =
        masks.painted.data() + std::size_t(y0 - top) * std::size_t(masks.wordsPerRow);
    for (int y = y0; y <= y1;
         ++y, nextRow(), opaqueRow += masks.wordsPerRow, paintedRow += masks.wordsPerRow) {
        std::uint64_t* written = firstColumn + y;
        for (int k = 0; k < mWordCount; ++k, written += mRows) {
            const int column = (mFirstWord + k) * 64;
            const std::uint64_t need = mNeed[std::size_t(k)];
            // column - left is the image column under the word's bit 0, negative where the image
            // starts inside the word.
            const std::uint64_t open =
                bitsFrom(paintedRow, masks.wordsPerRow, column - left) & need & ~*written;
            if (!open)
                continue;
            // Only opaque pixels are marked as written; those under partly transparent ones stay
            // open to images behind.
            const std::uint64_t opaque = bitsFrom(opaqueRow, masks.wordsPerRow, column - left) & open;
            *written |= opaque;
            copyBits(opaque, target + column, source + column);
            // The partly transparent ones wait for finish, in front of whatever a later image writes under
            // them.
            for (std::uint64_t blended = open & ~opaque; blended; blended &= blended - 1) {
                const int x = column + std::countr_zero(blended);
                // The target is an address in the device image, whose pixels must stay in place
                // until finish.
                mDeferred.push_back({target + x, source[x]});
            }
        }
    }
}

void SpanFill::finish() {
    // Last deferred is farthest back. If A lies over B at one pixel, B is blended first and A onto
    // that result.
    for (auto it = mDeferred.rbegin(); it != mDeferred.rend(); ++it)
        *it->target = blend(it->source, *it->target);
    mDeferred.clear();
}

} // namespace platform::controls
