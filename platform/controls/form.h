#pragma once

#include "platform/controls/container.h"

namespace platform::controls {

// A top-level window whose client area has a fixed size in pixels.
class Form : public Container {
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);

    QSize clientSize() const { return size(); }
    void setClientSize(const QSize& pixels);
};

} // namespace platform::controls
