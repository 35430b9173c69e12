#include "platform/controls/form.h"

#include "platform/controls/controlsaccessible.h"

namespace platform::controls {

Form::Form(QWidget* parent)
    : Container(parent) {
    installControlsAccessibility();
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint);
}

void Form::setClientSize(const QSize& pixels) {
    if (pixels == size() && minimumSize() == maximumSize())
        return;
    setFixedSize(pixels);
}

} // namespace platform::controls
