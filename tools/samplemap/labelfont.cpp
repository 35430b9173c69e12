/*
 * Turns a string into one outline path, which a caller can stroke and fill like other shapes.
 * Glyphs and advances come from the raw font, and each glyph is placed and turned by itself,
 * following the path's angle under its middle. Horizontal text takes the same route over a
 * temporary straight line.
 */
#include "tools/samplemap/labelfont.h"

#include <QTransform>

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace brellix::samplemap {

LabelFont::LabelFont(const QString& fileName, qreal pixelSize)
    : mFont(fileName, pixelSize, QFont::PreferNoHinting) {
    if (!mFont.isValid())
        throw std::runtime_error("cannot load the font " + fileName.toStdString());
    mMiddle = mFont.xHeight() / 2;
}

QPainterPath LabelFont::alongPath(const QString& text, const QPainterPath& path, qreal at) const {
    const auto glyphs = mFont.glyphIndexesForString(text);
    const auto advances = mFont.advancesForGlyphIndexes(glyphs);
    const qreal width = std::accumulate(advances.begin(), advances.end(), 0.0,
                                        [](qreal sum, QPointF advance) { return sum + advance.x(); });
    const qreal angle = path.angleAtPercent(at);
    // Qt counts angles counter-clockwise. Text running leftwards would read upside down, and
    // text on a street running straight down reads from the bottom up, as on printed maps.
    const bool reversed = angle > 90.5 && angle <= 270.5;
    const qreal direction = reversed ? -1 : 1;
    const qreal length = path.length();
    QPainterPath outline;
    // Starts half the text's width before the centre, or after it when reversed: with length 100,
    // at 0.5 and width 20, the glyphs run from 40 to 60, or from 60 down to 40.
    qreal along = length * at - direction * width / 2;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const qreal half = advances[i].x() / 2;
        // Glyphs that overrun the path are clamped, so they pile up at its end.
        const qreal percent = path.percentAtLength(std::clamp(along + direction * half, 0.0, length));
        const QPointF point = path.pointAtPercent(percent);
        QTransform placement;
        placement.translate(point.x(), point.y());
        placement.rotate(-path.angleAtPercent(percent) - (reversed ? 180 : 0));
        // The transforms reach the glyph last to first: centre it on its origin, turn it, then
        // move it to the point.
        placement.translate(-half, mMiddle);
        outline.addPath(placement.map(mFont.pathForGlyph(glyphs[i])));
        along += direction * 2 * half;
    }
    return outline;
}

QPainterPath LabelFont::centredAt(const QString& text, QPointF centre) const {
    QPainterPath line(centre - QPointF(1000, 0));
    line.lineTo(centre + QPointF(1000, 0));
    return alongPath(text, line, 0.5);
}

} // namespace brellix::samplemap
