#include "platform/controls/frame.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace platform::controls {

namespace {
constexpr int kCaptionIndent = 6;
}

Frame::Frame(QWidget* parent)
    : Container(parent)
    , Placement(this) {}

void Frame::setCaption(const QString& caption) {
    if (caption == mCaption)
        return;
    mCaption = caption;
    update();
}

void Frame::setCaptionBold(bool bold) {
    if (bold == mCaptionBold)
        return;
    mCaptionBold = bold;
    update();
}

void Frame::setBorder(bool border) {
    if (border == mBorder)
        return;
    mBorder = border;
    update();
}

QFont Frame::captionFont() const {
    QFont result = font();
    result.setBold(mCaptionBold);
    return result;
}

Frame::FaceKey Frame::faceKey() const {
    // palette() settles the colour group the face paints with: an inactive window's differs.
    const QPalette& colours = palette();
    return {size(),
            mCaption,
            mCaptionBold,
            mBorder,
            isEnabled(),
            colours.cacheKey(),
            int(colours.currentColorGroup()),
            font(),
            int(backgroundRole())};
}

// The copy is exact only where the face lands on whole device pixels, over nothing it blends with.
bool Frame::copiesFace(const QPainter& painter) const {
    const QBrush& brush = palette().brush(backgroundRole());
    const QTransform& transform = painter.transform();
    return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255 && !size().isEmpty() &&
           transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy()) && painter.opacity() == 1.0 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.device()->devicePixelRatio() == 1.0 && painter.paintEngine() &&
           painter.paintEngine()->type() == QPaintEngine::Raster;
}

void Frame::refreshFace() {
    mFaceKey = faceKey();
    mFace = QImage(size(), QImage::Format_RGB32);
    // The caption's point size turns into the same pixels as on the widget.
    mFace.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    mFace.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    QPainter painter(&mFace);
    painter.fillRect(rect(), palette().brush(backgroundRole()));
    // A painter on a widget completes a font from the widget's; one on an image would from the
    // application's.
    QFont font = captionFont().resolve(this->font());
    font.setResolveMask(QFont::AllPropertiesResolved);
    paintFace(painter, font);
}

void Frame::paintBackground(QPainter& painter, const QRect& exposed) {
    if (!copiesFace(painter)) {
        Container::paintBackground(painter, exposed);
        paintFace(painter, captionFont());
        return;
    }
    if (mFace.isNull() || !(mFaceKey == faceKey()))
        refreshFace();
    for (const QRect& part : outsideOpaqueChildren(exposed))
        painter.drawImage(part.topLeft(), mFace, part);
}

void Frame::paintFace(QPainter& painter, const QFont& font) {
    const QFontMetrics metrics(captionFont());
    if (mBorder) {
        // The classic etched edge: a grey line with a white one beside it.
        const QRect edge = rect().adjusted(0, metrics.height() / 2, -2, -2);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(edge);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(edge.translated(1, 1));
    }
    if (mCaption.isEmpty())
        return;
    const QRect text(kCaptionIndent, 0, metrics.horizontalAdvance(mCaption) + 4, metrics.height());
    painter.fillRect(text, palette().window());
    painter.setFont(font);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, mCaption);
}

} // namespace platform::controls
