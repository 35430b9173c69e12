#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

class QPaintEvent;
class QStyle;

namespace platform::controls {

// A widget's last rendering with the pixels it was painted over. Qt blends each pixel of a paint
// with the pixel under it alone, so the same look painted over the same pixels through the same
// painter gives the same pixels again: where all three hold, the kept rendering is copied instead.
// Anything else (an exposed region of more than one rectangle, a painter that is not on a raster
// image, scaled or moved by part of a pixel) paints directly and keeps nothing.
class KeptPixels {
public:
    // Paints the widget for event, from the kept rendering when lookSame and it applies; otherwise
    // through paintDirectly, keeping the result where it can. Returns whether a rendering is kept.
    bool paint(QWidget& widget, const QPaintEvent& event, bool lookSame,
               const std::function<void()>& paintDirectly);

    void forget();

private:
    // How a fresh painter on the widget reaches the image it paints in.
    struct Reach {
        QImage::Format format = QImage::Format_Invalid;
        // Where the exposed part of the widget lands in the image.
        QRect area;
        qreal opacity = 1;
        QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
        QPainter::RenderHints hints;
        bool operator==(const Reach&) const = default;
    };
    struct Target {
        QImage* image;
        Reach reach;
    };
    static std::optional<Target> targetOf(QWidget& widget, const QPaintEvent& event);
    bool underUnchanged(const QImage& image, const QRect& area) const;
    void copyResultTo(QImage& image, const QPoint& at) const;

    QImage mUnder;
    QImage mResult;
    Reach mReach;
};

// A style whose controls look the same at every paint of the same state: Qt's own Fusion and
// Windows styles. Others (Breeze, for one) animate hovers and presses over later paints.
bool styleHoldsStill(const QStyle* style);

// The kept rendering of a widget whose pixels follow from a Look (a value compared with ==) and
// from what lies under it; under a style that does not hold still, every paint is direct.
template <class Look> class KeptRendering {
public:
    void paint(QWidget& widget, const QPaintEvent& event, const Look& look,
               const std::function<void()>& paintDirectly) {
        if (!styleHoldsStill(widget.style())) {
            this->paintDirectly(paintDirectly);
            return;
        }
        const bool same = mLook && *mLook == look;
        if (mPixels.paint(widget, event, same, paintDirectly))
            mLook = look;
        else
            mLook.reset();
    }

    // Forgets the kept rendering: the next paint is painted directly.
    void paintDirectly(const std::function<void()>& paint) {
        mLook.reset();
        mPixels.forget();
        paint();
    }

private:
    KeptPixels mPixels;
    std::optional<Look> mLook;
};

} // namespace platform::controls
