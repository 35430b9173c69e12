#pragma once

#include "platform/controls/keptrendering.h"
#include "platform/controls/placement.h"
#include "platform/controls/widgetlook.h"

#include <QRadioButton>

namespace platform::controls {

// An option button: exclusive with the other option buttons of its container. clickEvent is raised
// when it becomes selected, by the user (mouse or keyboard) or by code setting Value to true. A group
// is one tab stop, its selected button; the arrow keys move the selection within the group.
class OptionButton : public QRadioButton, public Placement {
    Q_OBJECT

public:
    explicit OptionButton(QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption);

    bool value() const { return isChecked(); }
    // False clears this button, leaving the group without a selection, as the classic control allows.
    void setValue(bool value);

    OptionButton* clone() const;

signals:
    void clickEvent();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    KeptRendering<ButtonLook> mKept;
};

} // namespace platform::controls
