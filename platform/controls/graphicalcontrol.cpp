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

void BoxControl::setLeft(float left) {
    setExtent(left, top(), extentWidth(), extentHeight());
}
void BoxControl::setTop(float top) {
    setExtent(left(), top, extentWidth(), extentHeight());
}
void BoxControl::setExtentWidth(float width) {
    setExtent(left(), top(), width, extentHeight());
}
void BoxControl::setExtentHeight(float height) {
    setExtent(left(), top(), extentWidth(), height);
}

void BoxControl::setExtent(float left, float top, float width, float height) {
    setExtent(QRectF(left, top, width, height));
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
