#pragma once

#include <QPainterPath>
#include <QRawFont>
#include <QString>

namespace brellix::samplemap {

// A font read from a file of its own, so the picture does not depend on what the machine's
// font configuration would pick. Needs a QGuiApplication.
class LabelFont {
public:
    LabelFont(const QString& fileName, qreal pixelSize);

    // The outline of text laid along path, centred at fraction `at` of its length and kept
    // upright; the text's middle height sits on the path.
    QPainterPath alongPath(const QString& text, const QPainterPath& path, qreal at) const;
    // The outline of text centred on a point, horizontal.
    QPainterPath centredAt(const QString& text, QPointF centre) const;

private:
    QRawFont mFont;
    qreal mMiddle = 0;
};

} // namespace brellix::samplemap
