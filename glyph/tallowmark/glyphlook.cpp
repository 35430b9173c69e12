#include "glyph/tallowmark/glyphlook.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tallowmark {

namespace {

const std::array<QColor, 4> kShades{QColor(192, 255, 192), QColor(0, 255, 0), QColor(0, 192, 0),
                                    QColor(0, 64, 0)};

int scaledExtent(double symbolSize, int unit, int minimum) {
    // NaN and negative sizes draw like 0.
    const double size = symbolSize > 0 ? std::min(symbolSize, kMaximumScale) : 0.0;
    const int extent = static_cast<int>(std::lround(size * unit));
    return std::clamp(extent, minimum, kMaximumExtent);
}

} // namespace

std::uint64_t GlyphLook::key() const {
    return static_cast<std::uint64_t>(shape) << 48 | static_cast<std::uint64_t>(shade) << 32 |
           static_cast<std::uint64_t>(width) << 16 | height;
}

GlyphShape shapeOfType(int symbolType) {
    switch (symbolType) {
    case 0:
        return GlyphShape::Square;
    case 1:
        return GlyphShape::WideRectangle;
    default:
        return GlyphShape::Circle;
    }
}

int shadeOfLevel(int priceLevel) {
    return std::clamp(priceLevel, 0, 3);
}

QColor shadeColor(int shade) {
    return kShades[static_cast<std::size_t>(std::clamp(shade, 0, 3))];
}

QColor outlineColor() {
    return QColor(0, 0, 0);
}

GlyphLook glyphLook(int symbolType, int priceLevel, double symbolSize, QSize box) {
    GlyphLook look;
    look.shape = shapeOfType(symbolType);
    look.shade = static_cast<std::uint8_t>(shadeOfLevel(priceLevel));
    const int unit = std::max(0, std::min(box.width(), box.height()));
    if (look.shape == GlyphShape::WideRectangle) {
        // The rectangle's shorter side keeps the minimum, so it stays wide.
        const int width = scaledExtent(symbolSize, unit, 2 * kMinimumExtent);
        look.width = static_cast<std::uint16_t>(width);
        look.height = static_cast<std::uint16_t>((width + 1) / 2);
    } else {
        const int side = scaledExtent(symbolSize, unit, kMinimumExtent);
        look.width = look.height = static_cast<std::uint16_t>(side);
    }
    return look;
}

} // namespace tallowmark
