#include "platform/controls/controlhost.h"

#include "platform/com/controlhosting.h"
#include "platform/controls/container.h"

#include <QResizeEvent>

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
    mWindow->resize(size());
}

ControlHost::~ControlHost() {
    if (mWindow) {
        mWindow->hide();
        mWindow->setParent(nullptr);
    }
    mControl->release();
}

void ControlHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    mWindow->resize(event->size());
}

} // namespace platform::controls
