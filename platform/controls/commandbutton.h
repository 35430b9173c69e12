#pragma once

#include "platform/controls/keptrendering.h"
#include "platform/controls/placement.h"
#include "platform/controls/widgetlook.h"

#include <QPushButton>

namespace platform::controls {

// A push button; the letter after "&" in its caption is its access key: Alt with that letter raises
// clickEvent at once, like a click.
class CommandButton : public QPushButton, public Placement {
    Q_OBJECT

public:
    explicit CommandButton(QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption);

    CommandButton* clone() const;

signals:
    void clickEvent();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    KeptRendering<ButtonLook> mKept;
};

} // namespace platform::controls
