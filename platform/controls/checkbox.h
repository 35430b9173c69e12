#pragma once

#include "platform/controls/keptrendering.h"
#include "platform/controls/placement.h"
#include "platform/controls/widgetlook.h"

#include <QCheckBox>

namespace platform::controls {

// A check box with the classic Value: 0 unchecked, 1 checked, 2 grayed. A user click toggles between
// checked and unchecked (a grayed box becomes checked); only code sets 2. Like the classic control,
// clickEvent is raised for every change of Value, by the user or by code; a write of the same value
// changes nothing and raises nothing.
class CheckBox : public QCheckBox, public Placement {
    Q_OBJECT

public:
    enum : int { kUnchecked = 0, kChecked = 1, kGrayed = 2 };

    explicit CheckBox(QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption);

    int value() const;
    // Throws RuntimeError InvalidProcedureCall for a value other than 0, 1 or 2.
    void setValue(int value);

    // A hidden copy in the same container, for control arrays.
    CheckBox* clone() const;

signals:
    void clickEvent();

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    KeptRendering<ButtonLook> mKept;
};

} // namespace platform::controls
