/*
 * Writes images straight into the pixels of a painter's raster image. begin captures the pixel
 * pointer, the translation and the clip rectangles; draw then crops an image to each rectangle and
 * copies its rows if it is opaque, or blends them if it is premultiplied. For blending, spansOf
 * scans an image once and remembers the used range of each row under the image's cache key, so
 * empty margins cost nothing later. The captured pointer is borrowed, so begin has to run again
 * for another painter or a changed painter state.
 */
#include "platform/controls/imageblit.h"

#include "platform/controls/rasterpainter.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::controls {

namespace {

#if defined(__SSE2__)
// Two pixels as eight 16-bit channels each: source over destination. Every product and sum of Qt's
// rounding fits in 16 bits, so the vector gives the bits of ImageBlit::blend.
inline __m128i blendTwo(__m128i source, __m128i destination) {
    // Spreads each pixel's alpha, the last of its four words, over all four; the low and high
    // shuffles handle one pixel each.
    __m128i alpha = _mm_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    __m128i t = _mm_mullo_epi16(destination, keep);
    // Divides by 255 with rounding. For a destination channel of 200 and keep 127, t is 25400;
    // adding 99 and 128 gives 25627, and the shift leaves 100. The largest sum, 65025 + 254 + 128
    // = 65407, still fits an unsigned word.
    t = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
    // In a premultiplied pixel no channel exceeds alpha, and the destination's share is at most
    // 255 - alpha, so the sum stays within 255. spansOf turns away images that break this.
    return _mm_add_epi16(t, source);
}

inline __m128i blendPacked(__m128i source, __m128i destination) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = blendTwo(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(destination, zero));
    const __m128i high = blendTwo(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(destination, zero));
    return _mm_packus_epi16(low, high);
}
#endif

// ImageBlit::blend for count pixels; four opaque ones are copied, as Qt's own blend does.
inline void blendRun(std::uint32_t* target, const std::uint32_t* source, int count) {
#if defined(__SSE2__)
    int x = 0;
    const __m128i alphaBits = _mm_set1_epi32(int(0xff000000u));
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        // The mask has one bit per byte, so 0xffff means that all four alphas are 255.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBits), alphaBits)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), blendPacked(s, d));
    }
    // Zero to three pixels remain. A count of 7 runs as four, two and one, and these narrower
    // loads never read or write past the run. A count of zero or less does nothing at all, which
    // blendRows relies on.
    if (x + 2 <= count) {
        const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + x));
        const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(target + x));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(target + x), blendPacked(s, d));
        x += 2;
    }
    if (x < count) {
        const __m128i s = _mm_cvtsi32_si128(int(source[x]));
        const __m128i d = _mm_cvtsi32_si128(int(target[x]));
        target[x] = std::uint32_t(_mm_cvtsi128_si32(blendPacked(s, d)));
    }
#else
    for (int x = 0; x < count; ++x)
        target[x] = ImageBlit::blend(source[x], target[x]);
#endif
}

} // namespace

bool ImageBlit::begin(QPainter& painter) {
    // Cleared first, so that after a failed begin draw returns false instead of writing into an
    // earlier painter's image.
    mBits = nullptr;
    mClip.clear();
    QImage* device = plainRasterTarget(painter);
    if (!device)
        return false;
    const QTransform transform = painter.deviceTransform();
    mToDevice = QPoint(int(transform.dx()), int(transform.dy()));
    QRegion open(device->rect());
    const QRegion system = painter.paintEngine()->systemClip();
    // An empty system clip is taken as no limit, not as nothing to draw.
    if (!system.isEmpty())
        open &= system;
    // The painter's clip is in its own coordinates, unlike the device rectangle and the system
    // clip, hence the translation.
    if (painter.hasClipping())
        open &= painter.clipRegion().translated(mToDevice);
    if (open.rectCount() > int(kMostClipRects))
        return false;
    // An empty region is no failure: draw then succeeds without writing a pixel.
    mClip.assign(open.begin(), open.end());
    // The engine already holds the image's own pixels; bits() could detach a shared one from it.
    mBits = const_cast<std::uint8_t*>(device->constBits());
    mBytesPerLine = device->bytesPerLine();
    return true;
}

// Every refusal comes before the first write, so on false the caller can draw the whole image
// through the painter. An image that lies wholly outside the clip still returns true.
bool ImageBlit::draw(const QImage& image, QPoint topLeft) {
    if (!mBits || image.devicePixelRatio() != 1.0)
        return false;
    const bool opaque = image.format() == QImage::Format_RGB32;
    const Spans* spans = nullptr;
    if (!opaque) {
        if (image.format() != QImage::Format_ARGB32_Premultiplied)
            return false;
        spans = &spansOf(image);
        if (!spans->taken)
            return false;
    }
    const QPoint at = topLeft + mToDevice;
    const QRect placed(at, image.size());
    // The rectangles of a QRegion do not overlap, so no pixel is blended twice.
    for (const QRect& clip : mClip) {
        const QRect part = placed & clip;
        if (part.isEmpty())
            continue;
        if (opaque)
            copyRows(image, part, at);
        else
            blendRows(image, spans->rows, part, at);
    }
    return true;
}

// Qt's own blend of an opaque 32-bit image onto 32-bit pixels copies its rows.
void ImageBlit::copyRows(const QImage& image, const QRect& part, QPoint at) {
    const std::size_t bytes = std::size_t(part.width()) * sizeof(std::uint32_t);
    const qsizetype sourceBytesPerLine = image.bytesPerLine();
    // part is in device pixels and at is the image's corner there: with at.x() of -3 and
    // part.left() of 0, copying starts at image column 3.
    const std::uint8_t* sourceRow =
        image.constBits() + (part.top() - at.y()) * sourceBytesPerLine + (part.left() - at.x()) * 4;
    std::uint8_t* targetRow = mBits + part.top() * mBytesPerLine + part.left() * 4;
    const qsizetype targetBytesPerLine = mBytesPerLine;
    for (int rows = part.height(); rows > 0; --rows) {
        std::memcpy(targetRow, sourceRow, bytes);
        sourceRow += sourceBytesPerLine;
        targetRow += targetBytesPerLine;
    }
}

// Each row's pixels from the first to the last that is not zero.
void ImageBlit::blendRows(const QImage& image, const std::vector<RowSpan>& rows, const QRect& part,
                          QPoint at) {
    // Columns of the image.
    const int x0 = part.left() - at.x();
    // right() is inclusive, as is the span's last, which is why the count below adds one.
    const int x1 = part.right() - at.x();
    const qsizetype sourceBytesPerLine = image.bytesPerLine();
    const qsizetype targetBytesPerLine = mBytesPerLine;
    const std::uint8_t* sourceRow = image.constBits() + (part.top() - at.y()) * sourceBytesPerLine;
    std::uint8_t* targetRow = mBits + part.top() * targetBytesPerLine;
    const RowSpan* span = rows.data() + (part.top() - at.y());
    for (int count = part.height(); count > 0; --count, ++span) {
        const int first = std::max<int>(span->first, x0);
        const int last = std::min<int>(span->last, x1);
        // A row of zeros has first equal to the width and last one less. In a 10-pixel row cut at
        // x1 = 3 the count is 3 - 10 + 1 = -6, and blendRun leaves the row alone.
        blendRun(reinterpret_cast<std::uint32_t*>(targetRow) + (at.x() + first),
                 reinterpret_cast<const std::uint32_t*>(sourceRow) + first, last - first + 1);
        sourceRow += sourceBytesPerLine;
        targetRow += targetBytesPerLine;
    }
}

const ImageBlit::Spans& ImageBlit::spansOf(const QImage& image) {
    const qint64 key = image.cacheKey();
    if (!mSpans)
        mSpans = std::make_unique<std::array<Spans, 512>>();
    // The shift keeps the top 9 bits of the product, an index from 0 to 511. Images that land on
    // the same entry replace each other and are scanned again.
    Spans& spans = (*mSpans)[(std::uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 55];
    // An unused entry has key 0, so a zero key must not count as a match.
    if (spans.key == key && key != 0)
        return spans;
    spans.key = key;
    // Columns are stored in 16 bits, and first reaches the width itself in a row of zeros, so
    // 32767 is the widest image that fits.
    spans.taken = image.width() <= 32767;
    spans.rows.assign(std::size_t(image.height()), RowSpan{});
    for (int y = 0; y < image.height() && spans.taken; ++y) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        RowSpan& span = spans.rows[std::size_t(y)];
        int first = 0;
        int last = image.width() - 1;
        while (first <= last && pixels[first] == 0)
            ++first;
        while (last >= first && pixels[last] == 0)
            --last;
        for (int x = first; x <= last; ++x) {
            const std::uint32_t pixel = pixels[x];
            // A pixel of 0x40500000 has red 0x50 above alpha 0x40, so the whole image is refused.
            const std::uint32_t alpha = pixel >> 24;
            // Qt skips some fully transparent pixels and blends others: only zero ones give the same.
            if ((alpha == 0 && pixel != 0) || (pixel & 0xff) > alpha || (pixel >> 8 & 0xff) > alpha ||
                (pixel >> 16 & 0xff) > alpha)
                spans.taken = false;
        }
        span.first = std::int16_t(first);
        span.last = std::int16_t(last);
    }
    // The key stays with the refused entry, so later draws of the image are turned down without
    // another scan.
    if (!spans.taken)
        spans.rows.clear();
    return spans;
}

} // namespace platform::controls
