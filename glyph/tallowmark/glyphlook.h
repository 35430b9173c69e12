#pragma once

#include <QColor>
#include <QSize>

#include <algorithm>
#include <cstdint>

namespace tallowmark {

enum class GlyphShape : std::uint16_t { Square, WideRectangle, Circle };

// Everything a glyph's image depends on, in whole pixels: glyphs with equal looks share one image.
// Eight bytes with no padding, so that a look travels in one register: built from narrower parts
// in memory, every property write stalled reading it back whole.
struct GlyphLook {
    GlyphShape shape = GlyphShape::Square;
    std::uint16_t shade = 0; // 0 palest .. 3 darkest
    std::uint16_t width = 0;
    std::uint16_t height = 0;

    std::uint64_t key() const {
        return std::uint64_t(shape) << 48 | std::uint64_t(shade) << 32 | std::uint64_t(width) << 16 | height;
    }
    friend bool operator==(const GlyphLook&, const GlyphLook&) = default;
};

// Smallest drawn extent, so that a glyph of size 0 still shows and can be clicked.
constexpr int kMinimumExtent = 5;
// Largest scale against the box; sizes beyond it come only from implausible data.
constexpr double kMaximumScale = 4.0;
// Bounds the memory of one cached image whatever box a container hands over.
constexpr int kMaximumExtent = 1024;

// House 0 is a square, Condo 1 a wide rectangle, Mobile 2 and every other type a circle.
inline GlyphShape shapeOfType(int symbolType) {
    return symbolType == 0   ? GlyphShape::Square
           : symbolType == 1 ? GlyphShape::WideRectangle
                             : GlyphShape::Circle;
}
// Level 0 and below the palest, 3 and above the darkest.
inline int shadeOfLevel(int priceLevel) {
    return std::clamp(priceLevel, 0, 3);
}
QColor shadeColor(int shade);
QColor outlineColor();

// The scaled extent in whole pixels; NaN and negative sizes draw like 0.
inline int scaledExtent(double symbolSize, int unit, int minimum) {
    const double size = symbolSize > 0 ? std::min(symbolSize, kMaximumScale) : 0.0;
    return std::clamp(qRound(size * unit), minimum, kMaximumExtent);
}

// Size 1 makes the shape as large as the box's shorter side allows: a square or circle of that
// side, a rectangle of that width and half its height. Other sizes scale that extent about the
// box's centre and may reach beyond the box. Inline: every property write of a glyph asks it.
inline GlyphLook glyphLook(int symbolType, int priceLevel, double symbolSize, QSize box) {
    const GlyphShape shape = shapeOfType(symbolType);
    const auto shade = static_cast<std::uint16_t>(shadeOfLevel(priceLevel));
    const int unit = std::max(0, std::min(box.width(), box.height()));
    if (shape == GlyphShape::WideRectangle) {
        // The rectangle's shorter side keeps the minimum, so it stays wide.
        const int width = scaledExtent(symbolSize, unit, 2 * kMinimumExtent);
        return {shape, shade, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>((width + 1) / 2)};
    }
    const auto side = static_cast<std::uint16_t>(scaledExtent(symbolSize, unit, kMinimumExtent));
    return {shape, shade, side, side};
}

} // namespace tallowmark
