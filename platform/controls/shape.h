#pragma once

#include "platform/controls/graphicalcontrol.h"

#include <QColor>

namespace platform::controls {

// A lightweight rectangle, square or circle. Like the classic control it starts unfilled with a
// solid one-pixel black border; a square or circle takes the shorter side of the box, centred.
class Shape final : public BoxControl {
public:
    enum class Kind { Rectangle, Square, Oval, Circle };

    explicit Shape(ControlParent* container);

    Kind kind() const { return mKind; }
    void setKind(Kind kind);

    bool isFilled() const { return mFilled; }
    QColor fillColor() const { return mFillColor; }
    void setFilled(bool filled);
    void setFillColor(const QColor& color);

    bool hasBorder() const { return mBorder; }
    QColor borderColor() const { return mBorderColor; }
    void setBorder(bool border);
    void setBorderColor(const QColor& color);

    void paint(QPainter& painter, const QRect& exposed) override;

private:
    QRect shapeRect() const;

    Kind mKind = Kind::Rectangle;
    bool mFilled = false;
    QColor mFillColor = Qt::black;
    bool mBorder = true;
    QColor mBorderColor = Qt::black;
};

} // namespace platform::controls
