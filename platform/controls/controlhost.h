#pragma once

#include "platform/controls/placement.h"

#include <QPointer>
#include <QWidget>

namespace platform::com {
class IControlWindow;
}

namespace platform::controls {

class Container;

// Places a windowed component control in a container: the control's window fills this host, which
// has Left, Top, Width and Height in the container's units. The host holds a reference on the
// control and hands the window back to it when the host goes, so the control ends its own window.
// A window that takes the focus is the host's focus proxy: in a tab order the host stands for it.
class ControlHost : public QWidget, public Placement {
    Q_OBJECT

public:
    ControlHost(Container* container, com::IControlWindow* control, const QRectF& extent);
    ~ControlHost() override;

    com::IControlWindow* control() const { return mControl; }
    QWidget* window() const { return mWindow; }

protected:
    void pixelSizeChanged() override;

private:
    com::IControlWindow* mControl;
    QPointer<QWidget> mWindow;
};

} // namespace platform::controls
