#include "platform/controls/frame.h"

#include <QFontMetrics>
#include <QPainter>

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

void Frame::paintBackground(QPainter& painter, const QRect& exposed) {
    Container::paintBackground(painter, exposed);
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
    painter.setFont(captionFont());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, mCaption);
}

} // namespace platform::controls
