#pragma once

#include "platform/controls/container.h"
#include "platform/controls/placement.h"

#include <QColor>
#include <QImage>

namespace platform::controls {

// A picture box: a container with a back colour (white unless set), an optional picture drawn
// unscaled from the top-left corner of its client area, and an optional sunken border two pixels
// wide (on by default, like the classic control). It clips its children to its client area. One that
// takes the focus shows it on its border (inside its edge when it has none) and raises keyDown.
class PictureBox : public Container, public Placement {
    Q_OBJECT

public:
    enum class BorderStyle { None, FixedSingle };

    explicit PictureBox(QWidget* parent = nullptr);

    QColor backColor() const { return mBackColor; }
    void setBackColor(const QColor& color);
    QColor foreColor() const { return mForeColor; }
    void setForeColor(const QColor& color);

    const QImage& picture() const { return mPicture; }
    // An empty image removes the picture.
    void setPicture(const QImage& picture);

    BorderStyle borderStyle() const { return mBorderStyle; }
    void setBorderStyle(BorderStyle style);

    static constexpr int kBorderWidth = 2;

signals:
    // key: the toolkit's key code; shift: the classic Shift bits.
    void keyDown(int key, int shift);

protected:
    void fillBackground(QPainter& painter, const QRegion& area) override;
    bool fillsOpaque() const override { return mBackColor.alpha() == 255; }
    void paintBorder(QPainter& painter, const QRect& exposed) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor mBackColor = Qt::white;
    QColor mForeColor = Qt::black;
    QImage mPicture;
    BorderStyle mBorderStyle = BorderStyle::FixedSingle;
};

} // namespace platform::controls
