/*
 * Keeps a widget's place as a rectangle in its container's units and derives the pixel geometry
 * from it. A changed extent, or the container's call, leads to applyGeometry, which places the
 * widget, masks it and then reports a new pixel size.
 */
#include "platform/controls/placement.h"

#include "platform/controls/controlparent.h"

#include <QRegion>
#include <QWidget>

namespace platform::controls {

Placement::Placement(QWidget* self)
    : mSelf(self) {
    mSelf->setGeometry(0, 0, 0, 0);
}

ControlParent* Placement::container() const {
    return dynamic_cast<ControlParent*>(mSelf->parentWidget());
}

void Placement::setExtent(const QRectF& extent) {
    if (extent == mExtent)
        return;
    mExtent = extent;
    applyGeometry();
}

void Placement::copyPlacementFrom(const Placement& original) {
    mSelf->setFont(original.mSelf->font());
    mSelf->setEnabled(original.mSelf->isEnabled());
    mSelf->setVisible(false);
    setExtent(original.mExtent);
}

void Placement::convertUnits(ScaleMode from, ScaleMode to) {
    mExtent = controls::convertUnits(mExtent, from, to);
}

void Placement::applyGeometry() {
    const ControlParent* owner = container();
    const QRect box = pixelBox(owner ? owner->unitsToWidget(mExtent) : mExtent);
    const QSize oldSize = mSelf->size();
    mSelf->setGeometry(box);
    if (owner) {
        // The mask is in the widget's own coordinates. With client (2, 2, 100, 100) and box (90,
        // 10, 20, 20) the common part is (90, 10, 12, 20), which the translation turns into (0, 0,
        // 12, 20).
        const QRect client = owner->clientRect();
        // Without a border the toolkit's own clipping to the parent is enough.
        if (owner->unitFrame().margin == 0 || client.contains(box))
            mSelf->clearMask();
        else if (box.intersects(client))
            mSelf->setMask(QRegion((client & box).translated(-box.topLeft())));
        else
            mSelf->setMask(QRegion(-1, -1, 1, 1)); // wholly outside: show nothing (an empty mask means none)
    }
    if (box.size() != oldSize)
        pixelSizeChanged();
}

} // namespace platform::controls
