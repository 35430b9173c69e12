#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class QPainter;

namespace platform::controls {

// Composes a pile of images front to back straight into a painter's raster image, each pixel written
// once: an image writes only the pixels that no image in front of it wrote opaque, so that the cost
// follows the area's pixels rather than the images'. The partly transparent pixels met are blended
// afterwards, back to front. The pixels are the same as those of drawing each image unscaled with the
// painter, back to front.
class SpanFill {
public:
    // Whether writing into painter's device gives what its drawImage gives there: a whole-pixel
    // translation alone, opaque source-over drawing onto a raster image of 32-bit pixels.
    static bool writesExactly(const QPainter& painter);
    // The images that add takes: 32-bit pixels, opaque or premultiplied.
    static bool takes(const QImage& image) {
        return image.format() == QImage::Format_RGB32 ||
               image.format() == QImage::Format_ARGB32_Premultiplied;
    }

    // Starts a pile on painter's device over area (the painter's pixels) and inside the painter's and
    // the system's clip; false, and nothing to add, where writesExactly does not hold. The painter
    // must stay as it is until finish.
    bool begin(QPainter& painter, const QRect& area);
    // The next image, behind those added since begin or restart, its top-left corner at topLeft in
    // the painter's pixels. An image that takes fails is ignored.
    void add(const QImage& image, QPoint topLeft);
    // Blends the partly transparent pixels of the images added, back to front: the pile is drawn.
    void finish();
    // Starts a new pile over the same area, for images that lie over what the painter drew since.
    void restart();

    // Source-over of a premultiplied pixel onto another, rounded as Qt's raster engine rounds it.
    static std::uint32_t blend(std::uint32_t source, std::uint32_t destination) {
        const std::uint32_t keep = 255 - (source >> 24);
        std::uint64_t t =
            ((std::uint64_t(destination) | std::uint64_t(destination) << 24) & 0x00ff00ff00ff00ffull) * keep;
        t = (t + ((t >> 8) & 0x00ff00ff00ff00ffull) + 0x0080008000800080ull) >> 8;
        t &= 0x00ff00ff00ff00ffull;
        return source + (std::uint32_t(t) | std::uint32_t(t >> 24));
    }

private:
    // Which pixels of a premultiplied image are opaque and which are not transparent, a bit each, row
    // by row.
    struct Masks {
        int wordsPerRow = 0;
        std::vector<std::uint64_t> opaque;
        std::vector<std::uint64_t> painted;
    };
    const Masks& masksOf(const QImage& image);
    // The columns x0 .. x1 of the area for closed and add: the bits of each word they touch.
    void select(int x0, int x1);
    // Whether every selected pixel of rows y0 .. y1 is written or outside.
    bool closed(int y0, int y1) const;

    struct Deferred {
        std::uint32_t* target;
        std::uint32_t source;
    };

    std::uint8_t* mBits = nullptr;
    qsizetype mBytesPerLine = 0;
    QPoint mToDevice;
    QRect mArea; // device pixels
    std::size_t mRows = 0;
    // A bit per pixel of the area, written opaque or outside the clip, column by column: the words of
    // one 64-pixel column for every row, then the next, so that the rows of one image lie one after
    // another. mOutside holds the clip's bits alone, for a restart.
    std::vector<std::uint64_t> mWritten;
    std::vector<std::uint64_t> mOutside;
    std::vector<Deferred> mDeferred;
    int mFirstWord = 0;
    int mWordCount = 0;
    std::vector<std::uint64_t> mNeed;
    // The masks of the premultiplied images met, by cache key: glyphs share a few hundred images.
    std::unordered_map<qint64, Masks> mMasks;
};

} // namespace platform::controls
