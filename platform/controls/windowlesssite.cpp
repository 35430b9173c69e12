#include "platform/controls/windowlesssite.h"

#include "platform/com/dispatch.h"
#include "platform/controls/container.h"

namespace platform::controls {

static_assert(sizeof(WindowlessSite) <= 64 && alignof(WindowlessSite) <= 64, "a site fills one storage cell");

WindowlessSite::WindowlessSite(Container* container, com::IWindowlessControl* control,
                               com::IDispatch* dispatch, const QRectF& extent, std::uint32_t id)
    : mContainer(container)
    , mControl(control)
    , mDispatch(dispatch)
    , mLeft(float(extent.x()))
    , mTop(float(extent.y()))
    , mWidth(float(extent.width()))
    , mHeight(float(extent.height()))
    , mId(id) {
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
    extentChanged();
}

void WindowlessSite::setTop(float top) {
    if (top == mTop)
        return;
    mTop = top;
    extentChanged();
}

void WindowlessSite::setExtentWidth(float width) {
    if (width == mWidth)
        return;
    mWidth = width;
    extentChanged();
}

void WindowlessSite::setExtentHeight(float height) {
    if (height == mHeight)
        return;
    mHeight = height;
    extentChanged();
}

void WindowlessSite::setExtent(const QRectF& extent) {
    if (extent == this->extent())
        return;
    mLeft = float(extent.x());
    mTop = float(extent.y());
    mWidth = float(extent.width());
    mHeight = float(extent.height());
    extentChanged();
}

void WindowlessSite::moveTo(float left, float top) {
    if (left == mLeft && top == mTop)
        return;
    mLeft = left;
    mTop = top;
    extentChanged();
}

void WindowlessSite::extentChanged() {
    mContainer->siteExtentChanged(this);
    if (isVisible())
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
    mContainer->siteLookChanged(mId);
    if (isVisible())
        mContainer->markDirty();
}

void WindowlessSite::invalidateArea(QSize box, const QRect& painted, const QRect& opaque) {
    mContainer->siteAreaChanged(mId, box, painted, opaque);
    if (isVisible())
        mContainer->markDirty();
}

} // namespace platform::controls
