/*
 * Connects a control without a widget to the container that paints it. Construction attaches it
 * and destruction detaches it, so the container must still be alive when the control is destroyed.
 * Changes of look reach the screen by marking the container dirty; a hidden control's changes
 * through changed() mark nothing.
 */
#include "platform/controls/graphicalcontrol.h"

#include "platform/controls/controlparent.h"

namespace platform::controls {

GraphicalControl::GraphicalControl(ControlParent* container)
    : mContainer(container) {
    mContainer->attachGraphical(this);
}

GraphicalControl::~GraphicalControl() {
    mContainer->detachGraphical(this);
}

void GraphicalControl::setVisible(bool visible) {
    if (visible == mVisible)
        return;
    mVisible = visible;
    // Marked directly, because changed() would skip the repaint that erases a control just hidden.
    mContainer->markDirty();
}

void GraphicalControl::bringToFront() {
    mContainer->raiseGraphical(this, true);
}
void GraphicalControl::sendToBack() {
    mContainer->raiseGraphical(this, false);
}

void GraphicalControl::changed() {
    if (mVisible)
        mContainer->markDirty();
}

void BoxControl::setExtent(const QRectF& extent) {
    if (extent == mExtent)
        return;
    mExtent = extent;
    changed();
}

QRect BoxControl::pixelRect() const {
    return pixelBox(container()->unitsToWidget(mExtent));
}

void BoxControl::convertUnits(ScaleMode from, ScaleMode to) {
    mExtent = controls::convertUnits(mExtent, from, to);
}

} // namespace platform::controls
