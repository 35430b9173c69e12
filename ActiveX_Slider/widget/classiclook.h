#pragma once

#include <QRect>

class QPainter;
class QWidget;

namespace Pennatrix {

// Pennatrix.ocx's look for the widget: the grey frame, the raised plate thumbs and the black track
// line between them, stretched along the widget's length.
namespace classic {

inline constexpr int kHandleLength = 12;
inline constexpr int kHandleThickness = 23;
inline constexpr int kFrameWidth = 1;
// The component's 154 × 27 pixels, lying along the slider's orientation.
inline constexpr int kLength = 154;
inline constexpr int kThickness = 27;

struct Frame {
    QRect lower;
    QRect upper;
    QRect current; // the handle with the focus, or an empty rectangle
    bool horizontal = true;
    bool enabled = true;
};

void paint(QPainter& painter, const QWidget& widget, const Frame& frame);

} // namespace classic

} // namespace Pennatrix
