#pragma once

class QPainter;
class QWidget;

namespace platform::controls {

// The classic focus: a dotted line just inside the widget's edge, in its text colour, over whatever
// is there.
void drawFocusRect(QPainter& painter, const QWidget& widget);

} // namespace platform::controls
