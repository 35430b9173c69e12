#include "platform/controls/controlsaccessible.h"

#include "platform/controls/frame.h"

#include <QAccessibleWidget>

namespace platform::controls {

namespace {

// A container tells of the child widgets it shows; one hidden from the user, such as a control kept
// in the layout but never shown, is hidden from a screen reader too.
QWidgetList shownChildren(const QWidget* container) {
    QWidgetList shown;
    for (QObject* child : container->children())
        if (auto* widget = qobject_cast<QWidget*>(child);
            widget && !widget->isWindow() && !widget->isHidden())
            shown.append(widget);
    return shown;
}

class ContainerAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return int(shownChildren(widget()).size()); }
    QAccessibleInterface* child(int index) const override {
        const QWidgetList shown = shownChildren(widget());
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index])
                                                  : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(shownChildren(widget()).indexOf(static_cast<QWidget*>(child->object())));
    }
};

// A frame with a caption or a name is a group called so; one with neither only lays out its children
// and says nothing of itself.
class FrameAccessible : public ContainerAccessible {
public:
    explicit FrameAccessible(Frame* frame)
        : ContainerAccessible(frame, QAccessible::Grouping) {}

    QAccessible::Role role() const override {
        return text(QAccessible::Name).isEmpty() ? QAccessible::Client : QAccessible::Grouping;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const Frame*>(widget())->caption();
        return QAccessibleWidget::text(t);
    }
};

// A host hands the focus on to the control it holds, which alone reads as focused.
class ControlHostAccessible : public ContainerAccessible {
public:
    explicit ControlHostAccessible(QWidget* host)
        : ContainerAccessible(host) {}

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
        return new ContainerAccessible(widget, QAccessible::Graphic);
    if (className == QLatin1String("platform::controls::Form"))
        return new ContainerAccessible(widget, QAccessible::Window);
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
