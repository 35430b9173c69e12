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
    const std::uint64_t upTo = last == 63 ? ~std::uint64_t(0) : (std::uint64_t(1) << (last + 1)) - 1;
    return upTo & ~((std::uint64_t(1) << first) - 1);
}

QImage* rasterImageOf(const QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    return static_cast<QImage*>(engine->paintDevice());
}

} // namespace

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
    mDeferred.clear();
    mArea = QRect();
    mRows = 0;
    if (!writesExactly(painter))
        return false;
    QImage& device = *rasterImageOf(painter);
    const QTransform transform = painter.deviceTransform();
    mToDevice = QPoint(int(transform.dx()), int(transform.dy()));
    mArea = area.normalized().translated(mToDevice) & device.rect();
    if (mArea.isEmpty()) {
        mArea = QRect();
        return true;
    }
    // The engine already holds the image's own pixels; bits() could detach a shared one from it.
    mBits = const_cast<std::uint8_t*>(device.constBits());
    mBytesPerLine = device.bytesPerLine();
    QRegion open(mArea);
    const QRegion system = painter.paintEngine()->systemClip();
    if (!system.isEmpty())
        open &= system;
    if (painter.hasClipping())
        open &= painter.clipRegion().translated(mToDevice);
    mRows = std::size_t(mArea.height());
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

void SpanFill::restart() {
    mDeferred.clear();
    mWritten = mOutside;
}

void SpanFill::select(int x0, int x1) {
    if (x0 == mSelected.first && x1 == mSelected.second)
        return;
    mSelected = {x0, x1};
    mFirstWord = x0 / 64;
    mWordCount = x1 / 64 - mFirstWord + 1;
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

void SpanFill::copyOpen(int y, std::uint32_t* target, const std::uint32_t* source) {
    // Runs that meet across a word's edge are copied as one.
    int runStart = 0, runEnd = 0;
    std::uint64_t* written = mWritten.data() + std::size_t(mFirstWord) * mRows + std::size_t(y);
    for (int k = 0; k < mWordCount; ++k, written += mRows) {
        const std::uint64_t need = mNeed[std::size_t(k)];
        std::uint64_t open = need & ~*written;
        *written |= need;
        while (open) {
            const int start = std::countr_zero(open);
            const std::uint64_t from = open >> start;
            const int run = from == ~std::uint64_t(0) ? 64 - start : std::countr_one(from);
            const int column = (mFirstWord + k) * 64 + start;
            if (column != runEnd) {
                copyRun(target, source, runStart, runEnd);
                runStart = column;
            }
            runEnd = column + run;
            if (start + run >= 64)
                break;
            open &= ~std::uint64_t(0) << (start + run);
        }
    }
    copyRun(target, source, runStart, runEnd);
}

// Opaque pixels are written and closed at once; the others wait for finish, in front of whatever a
// later image writes under them.
void SpanFill::blendOpen(int y, int x0, int x1, std::uint32_t* target, const std::uint32_t* source) {
    for (int w = x0 / 64; w <= x1 / 64; ++w) {
        std::uint64_t& written = mWritten[std::size_t(w) * mRows + std::size_t(y)];
        std::uint64_t open = bitsOf(w == x0 / 64 ? x0 % 64 : 0, w == x1 / 64 ? x1 % 64 : 63) & ~written;
        while (open) {
            const int column = w * 64 + std::countr_zero(open);
            open &= open - 1;
            const std::uint32_t pixel = source[column];
            const std::uint32_t alpha = pixel >> 24;
            if (alpha == 255) {
                target[column] = pixel;
                written |= std::uint64_t(1) << (column % 64);
            } else if (alpha != 0) {
                mDeferred.push_back({target + column, pixel});
            }
        }
    }
}

const std::vector<SpanFill::RowSpan>& SpanFill::spansOf(const QImage& image) {
    const auto found = mSpans.find(image.cacheKey());
    if (found != mSpans.end())
        return found->second;
    // Images that come and go (not the glyphs' own, which stay) must not pile up here.
    if (mSpans.size() >= 4096)
        mSpans.clear();
    std::vector<RowSpan> spans(std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        RowSpan& span = spans[std::size_t(y)];
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t alpha = row[x] >> 24;
            if (alpha == 0)
                continue;
            if (span.last < span.first)
                span.first = x;
            span.last = x;
            if (alpha != 255)
                continue;
            if (span.opaqueLast < span.opaqueFirst)
                span.opaqueFirst = x;
            else if (span.opaqueLast != x - 1)
                span.mixed = true;
            span.opaqueLast = x;
        }
    }
    return mSpans.emplace(image.cacheKey(), std::move(spans)).first->second;
}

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
    const auto* source =
        reinterpret_cast<const std::uint32_t*>(image.constBits() + qsizetype(y0 - top) * sourceLine) - left;
    const auto nextRow = [&] {
        target = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target) + mBytesPerLine);
        source = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(source) +
                                                        sourceLine);
    };
    if (image.format() == QImage::Format_RGB32) {
        for (int y = y0; y <= y1; ++y, nextRow())
            copyOpen(y, target, source);
        return;
    }
    const std::vector<RowSpan>& spans = spansOf(image);
    for (int y = y0; y <= y1; ++y, nextRow()) {
        const RowSpan& span = spans[std::size_t(y - top)];
        const int first = std::max(x0, span.first + left), last = std::min(x1, span.last + left);
        if (first > last)
            continue;
        const int opaqueFirst = std::max(first, span.opaqueFirst + left);
        const int opaqueLast = std::min(last, span.opaqueLast + left);
        if (span.mixed || opaqueFirst > opaqueLast) {
            blendOpen(y, first, last, target, source);
            continue;
        }
        if (first < opaqueFirst)
            blendOpen(y, first, opaqueFirst - 1, target, source);
        select(opaqueFirst, opaqueLast);
        copyOpen(y, target, source);
        if (opaqueLast < last)
            blendOpen(y, opaqueLast + 1, last, target, source);
    }
}

void SpanFill::finish() {
    for (auto it = mDeferred.rbegin(); it != mDeferred.rend(); ++it)
        *it->target = blend(it->source, *it->target);
    mDeferred.clear();
}

} // namespace platform::controls
