#include "platform/controls/form.h"

#include "platform/controls/controlsaccessible.h"

#include <QEvent>

namespace platform::controls {

Form::Form(QWidget* parent)
    : Container(parent) {
    installControlsAccessibility();
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint);
}

bool Form::event(QEvent* event) {
    const bool handled = Container::event(event);
    // Qt shows the focus only after it moved by key; activation moves it, and hides it.
    if (event->type() == QEvent::WindowActivate) {
        setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget* focused = focusWidget())
            focused->update();
    }
    return handled;
}

void Form::setClientSize(const QSize& pixels) {
    if (pixels == size() && minimumSize() == maximumSize())
        return;
    setFixedSize(pixels);
}

} // namespace platform::controls
