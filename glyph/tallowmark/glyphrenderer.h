#pragma once

#include "glyph/tallowmark/glyphlook.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

class QPainter;

namespace tallowmark {

// Paints house glyphs for every container. Each look is drawn once into an image that all glyphs
// of that look share; drawing a glyph is one blit, and the hit test reads the same image, so a
// glyph answers exactly where it shows.
class GlyphRenderer {
public:
    // The renderer every glyph of this module shares.
    static GlyphRenderer& shared();

    // The look's image, drawn on first use (opaque RGB for rectangles, premultiplied ARGB for
    // circles); the reference stays valid.
    const QImage& image(const GlyphLook& look);

    // The device pixel where the look's image starts when centred in box.
    static QPoint imageOrigin(const QRectF& box, const GlyphLook& look);
    // The same from the top-left corner of a box of that size in whole pixels.
    static QPoint imageOffset(QSize box, const GlyphLook& look) {
        return {(box.width() - look.width) / 2, (box.height() - look.height) / 2};
    }
    // What image() will hold, known without drawing it.
    static QSize imageSize(const GlyphLook& look) { return {look.width, look.height}; }
    static bool isOpaque(const GlyphLook& look) { return look.shape != GlyphShape::Circle; }

    void draw(QPainter& painter, const QRectF& box, const GlyphLook& look);
    static void draw(QPainter& painter, const QRectF& box, const GlyphLook& look, const QImage& image);

    // point is relative to the box's top-left corner; a pixel counts when at least half covered.
    bool hitTest(const QPointF& point, const QRectF& box, const GlyphLook& look);
    static bool hitTest(const QPointF& point, const QRectF& box, const GlyphLook& look, const QImage& image);

    std::size_t cachedImageCount() const { return mImages.size(); }

private:
    static QImage paint(const GlyphLook& look);

    std::unordered_map<std::uint64_t, QImage> mImages;
    // The looks asked for last, by a hash of their key: a pass that changes the look of tens of
    // thousands of glyphs asks for the same few images over and over.
    struct Recent {
        std::uint64_t key = 0;
        const QImage* image = nullptr;
    };
    std::array<Recent, 64> mRecent{};
};

} // namespace tallowmark
