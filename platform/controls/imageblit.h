#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace platform::controls {

// Draws unscaled images source-over straight into the raster image under a painter, giving the pixels
// that the painter's drawImage gives there without its set-up for every call: a container draws
// thousands of small glyph images in a paint.
class ImageBlit {
public:
    // Ready to draw for painter as it is now: a whole-pixel translation alone, opaque source-over onto
    // a raster image of 32-bit pixels, one device pixel a pixel, a clip of a few rectangles. False where
    // only the painter draws exactly. The painter's state must stay as it is while this draws.
    bool begin(QPainter& painter);
    // painter.drawImage(topLeft, image), topLeft in the painter's pixels. False, drawing nothing, for an
    // image this does not take: only opaque 32-bit and valid premultiplied 32-bit pixels are taken.
    bool draw(const QImage& image, QPoint topLeft);

    // Source-over of a premultiplied pixel onto another, rounded as Qt's raster engine rounds it.
    static std::uint32_t blend(std::uint32_t source, std::uint32_t destination) {
        const std::uint32_t keep = 255 - (source >> 24);
        std::uint64_t t =
            ((std::uint64_t(destination) | std::uint64_t(destination) << 24) & 0x00ff00ff00ff00ffull) * keep;
        t = (t + ((t >> 8) & 0x00ff00ff00ff00ffull) + 0x0080008000800080ull) >> 8;
        t &= 0x00ff00ff00ff00ffull;
        return source + (std::uint32_t(t) | std::uint32_t(t >> 24));
    }

    // Beyond this many rectangles in the clip, the painter draws.
    static constexpr std::size_t kMostClipRects = 16;

private:
    // Of one row of a premultiplied image: the pixels before first and after last are zero.
    struct RowSpan {
        std::int16_t first = 0;
        std::int16_t last = -1;
    };
    // The spans of a premultiplied image by its cache key; empty spans and taken false for an image
    // with a pixel Qt's blend would not treat as premultiplied.
    struct Spans {
        qint64 key = 0;
        bool taken = false;
        std::vector<RowSpan> rows;
    };
    const Spans& spansOf(const QImage& image);
    void copyRows(const QImage& image, const QRect& part, QPoint topLeft);
    void blendRows(const QImage& image, const std::vector<RowSpan>& rows, const QRect& part, QPoint topLeft);

    std::uint8_t* mBits = nullptr;
    qsizetype mBytesPerLine = 0;
    QPoint mToDevice;
    // Device pixels that may be written.
    std::vector<QRect> mClip;
    // Direct-mapped by the images' keys: glyphs share a few hundred images. Made when first needed:
    // most containers never blend an image.
    std::unique_ptr<std::array<Spans, 512>> mSpans;
};

} // namespace platform::controls
