/*
 * Supplies the fixed fill and outline colours that glyph images are painted with.
 */
#include "glyph/tallowmark/glyphlook.h"

#include <array>

namespace tallowmark {

namespace {

const std::array<QColor, 4> kShades{QColor(192, 255, 192), QColor(0, 255, 0), QColor(0, 192, 0),
                                    QColor(0, 64, 0)};

} // namespace

QColor shadeColor(int shade) {
    // Clamped before the cast: -1 gives index 0 and 7 gives 3.
    return kShades[static_cast<std::size_t>(std::clamp(shade, 0, 3))];
}

QColor outlineColor() {
    return QColor(0, 0, 0);
}

} // namespace tallowmark
