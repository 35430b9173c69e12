#pragma once

#include "platform/controls/keptrendering.h"
#include "platform/controls/placement.h"
#include "platform/controls/widgetlook.h"

#include <QLabel>

namespace platform::controls {

// A caption on a transparent background, wrapped inside its box from the top; grayed when disabled.
class Label : public QLabel, public Placement {
    Q_OBJECT

public:
    enum class Alignment { Left, Right, Center };

    explicit Label(QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption);

    Alignment alignment() const { return mAlignment; }
    void setAlignment(Alignment alignment);

    bool isBold() const { return font().bold(); }
    void setBold(bool bold);

    // A hidden copy in the same container, for control arrays.
    Label* clone() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Alignment mAlignment = Alignment::Left;
    KeptRendering<LabelLook> mKept;
};

} // namespace platform::controls
