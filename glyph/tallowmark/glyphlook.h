#pragma once

#include <QColor>
#include <QSize>

#include <cstdint>

namespace tallowmark {

enum class GlyphShape : std::uint8_t { Square, WideRectangle, Circle };

// Everything a glyph's image depends on, in whole pixels: glyphs with equal looks share one image.
struct GlyphLook {
    GlyphShape shape = GlyphShape::Square;
    std::uint8_t shade = 0; // 0 palest .. 3 darkest
    std::uint16_t width = 0;
    std::uint16_t height = 0;

    std::uint64_t key() const;
    friend bool operator==(const GlyphLook&, const GlyphLook&) = default;
};

// Smallest drawn extent, so that a glyph of size 0 still shows and can be clicked.
constexpr int kMinimumExtent = 5;
// Largest scale against the box; sizes beyond it come only from implausible data.
constexpr double kMaximumScale = 4.0;
// Bounds the memory of one cached image whatever box a container hands over.
constexpr int kMaximumExtent = 1024;

// House 0 is a square, Condo 1 a wide rectangle, Mobile 2 and every other type a circle.
GlyphShape shapeOfType(int symbolType);
// Level 0 and below the palest, 3 and above the darkest.
int shadeOfLevel(int priceLevel);
QColor shadeColor(int shade);
QColor outlineColor();

// Size 1 makes the shape as large as the box's shorter side allows: a square or circle of that
// side, a rectangle of that width and half its height. Other sizes scale that extent about the
// box's centre and may reach beyond the box.
GlyphLook glyphLook(int symbolType, int priceLevel, double symbolSize, QSize box);

} // namespace tallowmark
