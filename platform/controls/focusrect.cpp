/*
 * Draws a dotted outline without a brush, so what is already painted inside the widget stays
 * visible.
 */
#include "platform/controls/focusrect.h"

#include <QPainter>
#include <QWidget>

namespace platform::controls {

void drawFocusRect(QPainter& painter, const QWidget& widget) {
    painter.setPen(QPen(widget.palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // One less each way, or the right and bottom lines would fall outside the widget.
    painter.drawRect(widget.rect().adjusted(0, 0, -1, -1));
}

} // namespace platform::controls
