#include "platform/controls/optionbutton.h"

namespace platform::controls {

OptionButton::OptionButton(QWidget* parent)
    : QRadioButton(parent)
    , Placement(this) {
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            emit clickEvent();
    });
}

void OptionButton::setCaption(const QString& caption) {
    if (caption != text())
        setText(caption);
}

void OptionButton::setValue(bool value) {
    if (value == isChecked())
        return;
    if (value) {
        setChecked(true);
        return;
    }
    // An exclusive group refuses to clear its selected button.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

OptionButton* OptionButton::clone() const {
    auto* copy = new OptionButton(parentWidget());
    copy->setCaption(caption());
    copy->copyPlacementFrom(*this);
    return copy;
}

} // namespace platform::controls
