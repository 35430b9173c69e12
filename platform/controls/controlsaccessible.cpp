#include "platform/controls/controlsaccessible.h"

#include "platform/controls/frame.h"

#include <QAccessibleWidget>

namespace platform::controls {

namespace {

class FrameAccessible : public QAccessibleWidget {
public:
    explicit FrameAccessible(Frame* frame)
        : QAccessibleWidget(frame, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const Frame*>(widget())->caption();
        return QAccessibleWidget::text(t);
    }
};

// A host hands the focus on to the control it holds, which alone reads as focused.
class ControlHostAccessible : public QAccessibleWidget {
public:
    explicit ControlHostAccessible(QWidget* host)
        : QAccessibleWidget(host) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = false;
        return s;
    }
};

// Matched by class name: a component file that links its own copy of these controls is matched too,
// and nothing here reaches past QWidget for those classes.
QAccessibleInterface* controlInterface(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("platform::controls::Frame"))
        return new FrameAccessible(static_cast<Frame*>(widget));
    if (className == QLatin1String("platform::controls::PictureBox") ||
        className == QLatin1String("platform::controls::SiteFocus"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (className == QLatin1String("platform::controls::Form"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("platform::controls::ControlHost"))
        return new ControlHostAccessible(widget);
    return nullptr;
}

} // namespace

void installControlsAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(controlInterface);
        return true;
    }();
    (void)installed;
}

} // namespace platform::controls
