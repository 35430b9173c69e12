#pragma once

#include "platform/controls/graphicalcontrol.h"
#include "platform/controls/nearestscale.h"

#include <QImage>

#include <optional>

namespace platform::controls {

// A lightweight picture. Without stretch the box takes the picture's size when the picture is set or
// stretch is switched off, and the picture is drawn unscaled from the box's top-left corner; with
// stretch the picture is scaled to the box, only where it is exposed. The box may lie partly outside
// its container; only the exposed part is painted.
class Image final : public BoxControl {
public:
    explicit Image(ControlParent* container);

    const QImage& picture() const { return mPicture; }
    void setPicture(const QImage& picture);

    bool stretch() const { return mStretch; }
    void setStretch(bool stretch);

    void paint(QPainter& painter, const QRect& exposed) override;

private:
    void fitToPicture();
    void paintStretched(QPainter& painter, const QRect& box, const QRect& target);

    QImage mPicture;
    bool mStretch = false;
    // The scale for the box's pixel size, and the part of the scaled picture last painted: a paint
    // that exposes the same part again draws it as it is.
    std::optional<NearestScale> mScale;
    QImage mScaledPart;
    QRect mScaledPartRect;
};

} // namespace platform::controls
