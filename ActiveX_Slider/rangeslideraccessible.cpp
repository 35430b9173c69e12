#include "ActiveX_Slider/rangeslideraccessible.h"

#include "ActiveX_Slider/rangeslider.h"
#include "ActiveX_Slider/thumbbox.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace pennatrix {

namespace {

// The frame picture box between the control and its thumbs is left out: the thumbs are the group's
// children. The group is the control itself, or the Qt face that hosts it.
class RangeSliderAccessible : public QAccessibleWidget {
public:
    RangeSliderAccessible(QWidget* face, RangeSlider* slider)
        : QAccessibleWidget(face, QAccessible::Grouping)
        , mSlider(slider) {}

    // The focus goes on to a thumb, which alone reads as focused.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = false;
        return s;
    }

    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index > 1)
            return nullptr;
        return QAccessible::queryAccessibleInterface(
            mSlider->thumb(index == 0 ? ThumbSide::Left : ThumbSide::Right));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        if (child->object() == mSlider->thumb(ThumbSide::Left))
            return 0;
        if (child->object() == mSlider->thumb(ThumbSide::Right))
            return 1;
        return -1;
    }

private:
    RangeSlider* mSlider;
};

class ThumbAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    ThumbAccessible(ThumbBox* thumb, RangeSlider* slider)
        : QAccessibleWidget(thumb, QAccessible::Slider)
        , mSlider(slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(mSlider->accessibleFace());
    }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const QString end = side() == ThumbSide::Left ? QStringLiteral("from") : QStringLiteral("to");
        const QString name = mSlider->accessibleFace()->accessibleName();
        return name.isEmpty() ? end : name + QLatin1Char(' ') + end;
    }

    QVariant currentValue() const override { return int(mSlider->thumbValue(side())); }
    // A value set by assistive technology moves the thumb as a pointer move to its position would.
    void setCurrentValue(const QVariant& value) override {
        if (const auto left = mSlider->leftForValue(side(), value.toDouble()))
            mSlider->moveThumbTowards(side(), *left);
    }
    QVariant maximumValue() const override { return int(mSlider->range()); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    ThumbSide side() const {
        return widget() == mSlider->thumb(ThumbSide::Left) ? ThumbSide::Left : ThumbSide::Right;
    }

    RangeSlider* mSlider;
};

QAccessibleInterface* rangeSliderInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("pennatrix::RangeSlider")) {
        // The name alone does not say which copy of the control this is: Pennatrix.ocx and libpennatrix
        // each carry one, each with its factory. The other copy's control is left to the other factory.
        auto* slider = qobject_cast<RangeSlider*>(object);
        if (!slider)
            return nullptr;
        // A hosted control is reached through its face, not as a group of its own.
        return slider->accessibleFace() == slider ? new RangeSliderAccessible(slider, slider) : nullptr;
    }
    if (className == QLatin1String("Pennatrix::RangeSlider")) {
        if (auto* slider = object->findChild<RangeSlider*>(QString(), Qt::FindDirectChildrenOnly))
            return new RangeSliderAccessible(static_cast<QWidget*>(object), slider);
    }
    if (className == QLatin1String("pennatrix::ThumbBox")) {
        // A thumb's parent is the frame picture box, whose parent is the control.
        QObject* frame = object->parent();
        if (auto* slider = qobject_cast<RangeSlider*>(frame ? frame->parent() : nullptr))
            return new ThumbAccessible(static_cast<ThumbBox*>(object), slider);
    }
    return nullptr;
}

} // namespace

void installRangeSliderAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(rangeSliderInterface);
        return true;
    }();
    (void)installed;
}

} // namespace pennatrix
