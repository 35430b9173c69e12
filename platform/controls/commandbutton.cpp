/*
 * Adapts Qt's push button to the classic one: mouse clicks and access keys both arrive at clicked,
 * which is passed on as clickEvent.
 */
#include "platform/controls/commandbutton.h"

#include <QEvent>
#include <QStyleOptionButton>

namespace platform::controls {

CommandButton::CommandButton(QWidget* parent)
    : QPushButton(parent)
    , Placement(this) {
    // Otherwise a button inside a dialog would become the default on focus and take the Enter key.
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
        // click() does not move the focus by itself, so it is set first and the handler already
        // finds it here.
        setFocus(Qt::ShortcutFocusReason);
        click();
        // Stops the event before the base class starts its own animated click.
        return true;
    }
    return QPushButton::event(event);
}

void CommandButton::paintEvent(QPaintEvent* event) {
    QStyleOptionButton option;
    initStyleOption(&option);
    const auto paint = [&] { QPushButton::paintEvent(event); };
    mKept.paint(*this, *event, ButtonLook::of(*this, option), paint);
}

CommandButton* CommandButton::clone() const {
    auto* copy = new CommandButton(parentWidget());
    copy->setCaption(caption());
    copy->copyPlacementFrom(*this);
    return copy;
}

} // namespace platform::controls
