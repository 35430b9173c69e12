#pragma once

#include "platform/com/controlhosting.h"
#include "platform/controls/container.h"

#include <QRect>
#include <QRectF>

#include <cstddef>
#include <cstdint>

namespace platform::com {
class IDispatch;
}

namespace platform::controls {

// The container's side of one windowless control: its position and extent in the container's units,
// Visible, Index and its place in the z-order. Setters that change nothing do nothing; a change that
// shows on the screen (or the control's invalidate()) only marks the container for one repaint.
// Created by Container::addSite, owned by the container.
class WindowlessSite final : public com::IControlSite {
public:
    WindowlessSite(const WindowlessSite&) = delete;
    WindowlessSite& operator=(const WindowlessSite&) = delete;

    Container* container() const { return mContainer; }
    com::IWindowlessControl* control() const { return mControl; }
    com::IDispatch* dispatch() const { return mDispatch; }

    float left() const { return mLeft; }
    float top() const { return mTop; }
    float extentWidth() const { return mWidth; }
    float extentHeight() const { return mHeight; }
    QRectF extent() const { return {mLeft, mTop, mWidth, mHeight}; }
    bool isVisible() const { return mContainer->isSiteVisible(mId); }
    std::int16_t index() const { return mIndex; }
    // The key of this site's state in its container, fixed while the site lives.
    std::uint32_t id() const { return mId; }

    void setLeft(float left);
    void setTop(float top);
    void setExtentWidth(float width);
    void setExtentHeight(float height);
    void setExtent(const QRectF& extent);
    // Left and Top at once: one change of the box instead of two.
    void moveTo(float left, float top);
    void setVisible(bool visible) { mContainer->setSiteVisible(mId, visible); }
    void setIndex(std::int16_t index) { mIndex = index; }

    void bringToFront();
    void sendToBack();

    // The control's box in the container's widget pixels, rounded like a widget's geometry.
    QRect pixelRect() const;

    void invalidate() override;
    void invalidateArea(QSize box, const QRect& painted, const QRect& opaque) override;

private:
    friend class Container;

    WindowlessSite(Container* container, com::IWindowlessControl* control, com::IDispatch* dispatch,
                   const QRectF& extent, std::uint32_t id);
    ~WindowlessSite();

    void extentChanged();

    Container* mContainer;
    com::IWindowlessControl* mControl;
    com::IDispatch* mDispatch;
    float mLeft;
    float mTop;
    float mWidth;
    float mHeight;
    std::uint32_t mId;
    std::int16_t mIndex = 0;
    std::size_t mSlot = 0;
};

} // namespace platform::controls
