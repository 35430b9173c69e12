/*
 * Draws the whole range slider in one pass from the handle rectangles and flags that the caller
 * puts in Frame; nothing is kept between calls. The order matters, as each layer covers the one
 * before: background and edges, the track line, the two thumbs, then the focus rectangle around
 * the current handle.
 */
#include "ActiveX_Slider/widget/classiclook.h"

#include "ActiveX_Slider/thumbpicture.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTransform>
#include <QWidget>

namespace Pennatrix::classic {

namespace {

const QColor kFrameColor(212, 208, 200);
const QColor kShadow(128, 128, 128);

// The picture points down; for a vertical slider the quarter turn makes it 23 × 12 and points it
// right. The disabled version comes from the widget's own style.
QPixmap thumbPixmap(const QWidget& widget, bool horizontal, bool enabled) {
    QPixmap pixmap = QPixmap::fromImage(pennatrixocx::thumbPicture());
    if (!horizontal)
        pixmap = pixmap.transformed(QTransform().rotate(-90));
    if (enabled)
        return pixmap;
    QStyleOption option;
    option.initFrom(&widget);
    return widget.style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
}

} // namespace

void paint(QPainter& painter, const QWidget& widget, const Frame& frame) {
    const QRect outer = widget.rect();
    painter.fillRect(outer, kFrameColor);
    painter.setPen(kShadow);
    painter.drawLine(outer.topLeft(), outer.topRight());
    painter.drawLine(outer.topLeft(), outer.bottomLeft());
    painter.setPen(Qt::white);
    painter.drawLine(outer.bottomLeft(), outer.bottomRight());
    painter.drawLine(outer.topRight(), outer.bottomRight());

    // The track line joins the two thumbs through the middle of the frame.
    const QRect& first = frame.horizontal ? (frame.lower.x() <= frame.upper.x() ? frame.lower : frame.upper)
                                          : (frame.lower.y() <= frame.upper.y() ? frame.lower : frame.upper);
    // Comparing addresses works only because first is a reference bound to one of the frame's own
    // rectangles; with a copy the test would always fail and second would always be lower.
    const QRect& second = &first == &frame.lower ? frame.upper : frame.lower;
    const QColor line = frame.enabled ? QColor(Qt::black) : kShadow;
    // The line is two pixels thick: in a frame 27 high the centre is row 13, so it fills rows 12
    // and 13.
    if (frame.horizontal)
        painter.fillRect(QRect(QPoint(first.right() + 1, outer.center().y() - 1),
                               QPoint(second.left() - 1, outer.center().y())),
                         line);
    else
        painter.fillRect(QRect(QPoint(outer.center().x() - 1, first.bottom() + 1),
                               QPoint(outer.center().x(), second.top() - 1)),
                         line);

    const QPixmap thumb = thumbPixmap(widget, frame.horizontal, frame.enabled);
    for (const QRect& handle : {frame.lower, frame.upper})
        painter.drawPixmap(handle, thumb);
    if (!frame.current.isEmpty()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(&widget);
        focus.rect = frame.current.adjusted(-1, -1, 1, 1);
        widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, &widget);
    }
}

} // namespace Pennatrix::classic
