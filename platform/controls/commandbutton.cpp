#include "platform/controls/commandbutton.h"

#include <QEvent>

namespace platform::controls {

CommandButton::CommandButton(QWidget* parent)
    : QPushButton(parent)
    , Placement(this) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &CommandButton::clickEvent);
}

void CommandButton::setCaption(const QString& caption) {
    if (caption != text())
        setText(caption);
}

bool CommandButton::event(QEvent* event) {
    // The toolkit animates a shortcut press and clicks a moment later; the classic control clicks now.
    if (event->type() == QEvent::Shortcut && isEnabled()) {
        setFocus(Qt::ShortcutFocusReason);
        click();
        return true;
    }
    return QPushButton::event(event);
}

CommandButton* CommandButton::clone() const {
    auto* copy = new CommandButton(parentWidget());
    copy->setCaption(caption());
    copy->copyPlacementFrom(*this);
    return copy;
}

} // namespace platform::controls
