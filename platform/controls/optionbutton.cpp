#include "platform/controls/optionbutton.h"

#include <QKeyEvent>
#include <QStyleOptionButton>

#include <algorithm>

namespace platform::controls {

namespace {

// The buttons of one exclusive group, in reading order: top to bottom, then left to right.
std::vector<OptionButton*> groupOf(QWidget* container) {
    std::vector<OptionButton*> group;
    if (!container)
        return group;
    for (OptionButton* button : container->findChildren<OptionButton*>(Qt::FindDirectChildrenOnly))
        group.push_back(button);
    std::stable_sort(group.begin(), group.end(), [](const OptionButton* a, const OptionButton* b) {
        return a->top() != b->top() ? a->top() < b->top() : a->left() < b->left();
    });
    return group;
}

// Tab enters a group at its selected button, or at its first one while none is selected; the others
// are reached with the arrow keys or the mouse.
void refreshTabStop(QWidget* container) {
    const std::vector<OptionButton*> group = groupOf(container);
    const bool anySelected = std::any_of(group.begin(), group.end(), [](auto* b) { return b->isChecked(); });
    for (OptionButton* button : group) {
        const bool stop = button->isChecked() || (!anySelected && button == group.front());
        button->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

} // namespace

OptionButton::OptionButton(QWidget* parent)
    : QRadioButton(parent)
    , Placement(this) {
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        refreshTabStop(parentWidget());
        if (checked)
            emit clickEvent();
    });
    refreshTabStop(parentWidget());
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

// The arrow keys move to the previous or next button of the group, round at the ends, and select it.
void OptionButton::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    default:
        return QRadioButton::keyPressEvent(event);
    }
    event->accept();
    std::vector<OptionButton*> group = groupOf(parentWidget());
    std::erase_if(group,
                  [this](OptionButton* b) { return b != this && (!b->isVisible() || !b->isEnabled()); });
    const auto here = std::find(group.begin(), group.end(), this);
    if (group.size() < 2 || here == group.end())
        return;
    const std::ptrdiff_t count = std::ptrdiff_t(group.size());
    OptionButton* next = group[std::size_t(((here - group.begin()) + step + count) % count)];
    next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (!next->isChecked())
        next->click();
}

void OptionButton::paintEvent(QPaintEvent* event) {
    QStyleOptionButton option;
    initStyleOption(&option);
    const auto paint = [&] { QRadioButton::paintEvent(event); };
    mKept.paint(*this, *event, ButtonLook::of(*this, option), paint);
}

OptionButton* OptionButton::clone() const {
    auto* copy = new OptionButton(parentWidget());
    copy->setCaption(caption());
    copy->copyPlacementFrom(*this);
    return copy;
}

} // namespace platform::controls
