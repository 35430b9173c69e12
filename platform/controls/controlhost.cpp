/*
 * Wraps a component control's window in a host widget, keeps it at the host's size, and parts from
 * it before giving up the reference on the control.
 */
#include "platform/controls/controlhost.h"

#include "platform/com/controlhosting.h"
#include "platform/controls/container.h"

namespace platform::controls {

ControlHost::ControlHost(Container* container, com::IControlWindow* control, const QRectF& extent)
    : QWidget(container)
    , Placement(this)
    , mControl(control)
    , mWindow(control->window()) {
    mControl->addRef();
    mWindow->setParent(this);
    mWindow->move(0, 0);
    mWindow->show();
    setExtent(extent);
    // Tab reaches the control's own stops in the control's own order, at the host's place.
    if (mWindow->focusPolicy() != Qt::NoFocus) {
        setFocusPolicy(mWindow->focusPolicy());
        setFocusProxy(mWindow);
    }
}

ControlHost::~ControlHost() {
    setFocusProxy(nullptr);
    // The QPointer reads null when the window was destroyed before the host.
    if (mWindow) {
        mWindow->hide();
        // Without this, QWidget's destructor would delete the window as a child of the host.
        mWindow->setParent(nullptr);
    }
    mControl->release();
}

void ControlHost::pixelSizeChanged() {
    if (mWindow)
        mWindow->resize(size());
}

} // namespace platform::controls
