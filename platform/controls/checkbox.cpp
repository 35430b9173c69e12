/*
 * Maps the classic numeric Value onto Qt's tristate check box. User clicks and setValue both end
 * in setCheckState, so the one stateChanged connection raises clickEvent for either.
 */
#include "platform/controls/checkbox.h"

#include "platform/runtime/runtimeerror.h"

#include <QStyleOptionButton>

#include <string>

namespace platform::controls {

CheckBox::CheckBox(QWidget* parent)
    : QCheckBox(parent)
    , Placement(this) {
    setTristate(true);
    connect(this, &QCheckBox::stateChanged, this, &CheckBox::clickEvent);
}

void CheckBox::setCaption(const QString& caption) {
    if (caption != text())
        setText(caption);
}

int CheckBox::value() const {
    switch (checkState()) {
    case Qt::Checked:
        return kChecked;
    case Qt::PartiallyChecked:
        return kGrayed;
    case Qt::Unchecked:
        break;
    }
    return kUnchecked;
}

void CheckBox::setValue(int value) {
    // Indexed by Value, because Qt numbers the states differently: Value 2 picks PartiallyChecked,
    // which is 1 in Qt. The range check below keeps the index inside the table.
    static constexpr Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    if (value < kUnchecked || value > kGrayed)
        throw RuntimeError(ErrorKind::InvalidProcedureCall,
                           "Invalid property value: a check box's Value is 0, 1 or 2, not " +
                               std::to_string(value));
    setCheckState(states[value]);
}

// The base class would step a tristate box through the grayed state on clicks too.
void CheckBox::nextCheckState() {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void CheckBox::paintEvent(QPaintEvent* event) {
    QStyleOptionButton option;
    initStyleOption(&option);
    const auto paint = [&] { QCheckBox::paintEvent(event); };
    mKept.paint(*this, *event, ButtonLook::of(*this, option), paint);
}

CheckBox* CheckBox::clone() const {
    auto* copy = new CheckBox(parentWidget());
    copy->setCaption(caption());
    // A nonzero value raises the copy's clickEvent here, before any handler can be connected to
    // it.
    copy->setValue(value());
    copy->copyPlacementFrom(*this);
    return copy;
}

} // namespace platform::controls
