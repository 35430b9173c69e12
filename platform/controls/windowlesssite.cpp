#include "platform/controls/windowlesssite.h"

#include "platform/com/dispatch.h"
#include "platform/controls/container.h"

namespace platform::controls {

WindowlessSite::WindowlessSite(Container* container, com::IWindowlessControl* control,
                               com::IDispatch* dispatch, const QRectF& extent)
    : mContainer(container)
    , mControl(control)
    , mDispatch(dispatch)
    , mLeft(float(extent.x()))
    , mTop(float(extent.y()))
    , mWidth(float(extent.width()))
    , mHeight(float(extent.height())) {
    mControl->addRef();
    if (mDispatch)
        mDispatch->addRef();
}

WindowlessSite::~WindowlessSite() {
    mControl->setSite(nullptr);
    if (mDispatch)
        mDispatch->release();
    mControl->release();
}

void WindowlessSite::setLeft(float left) {
    if (left == mLeft)
        return;
    mLeft = left;
    invalidate();
}

void WindowlessSite::setTop(float top) {
    if (top == mTop)
        return;
    mTop = top;
    invalidate();
}

void WindowlessSite::setExtentWidth(float width) {
    if (width == mWidth)
        return;
    mWidth = width;
    invalidate();
}

void WindowlessSite::setExtentHeight(float height) {
    if (height == mHeight)
        return;
    mHeight = height;
    invalidate();
}

void WindowlessSite::setExtent(const QRectF& extent) {
    if (extent == this->extent())
        return;
    mLeft = float(extent.x());
    mTop = float(extent.y());
    mWidth = float(extent.width());
    mHeight = float(extent.height());
    invalidate();
}

void WindowlessSite::setVisible(bool visible) {
    if (visible == mVisible)
        return;
    mVisible = visible;
    mContainer->markDirty();
}

void WindowlessSite::bringToFront() {
    mContainer->raiseSite(this, true);
}
void WindowlessSite::sendToBack() {
    mContainer->raiseSite(this, false);
}

QRect WindowlessSite::pixelRect() const {
    return pixelBox(mContainer->unitsToWidget(extent()));
}

void WindowlessSite::invalidate() {
    if (mVisible)
        mContainer->markDirty();
}

} // namespace platform::controls
