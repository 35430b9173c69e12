#pragma once

#include "platform/controls/container.h"

namespace platform::controls {

// A top-level window whose client area has a fixed size in pixels. Whenever it is activated it draws
// its focus, also before any key was pressed, so that a keyboard user sees where the keys go.
class Form : public Container {
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);

    QSize clientSize() const { return size(); }
    void setClientSize(const QSize& pixels);

protected:
    bool event(QEvent* event) override;
};

} // namespace platform::controls
