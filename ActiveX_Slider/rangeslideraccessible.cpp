#include "ActiveX_Slider/rangeslideraccessible.h"

#include "ActiveX_Slider/pennatrixids.h"
#include "ActiveX_Slider/thumbbox.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QLocale>
#include <QWidget>

namespace pennatrixocx {

namespace {

// Matched by the interface the control implements, never by a class name.
AccessibleRangeControl* rangeControlOf(QObject* object) {
    return dynamic_cast<AccessibleRangeControl*>(object);
}

// The frame picture box between the control and its thumbs is left out: the thumbs are the group's
// children. The group is the control itself.
class RangeSliderAccessible : public QAccessibleWidget {
public:
    RangeSliderAccessible(QWidget* face, AccessibleRangeControl* slider)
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
            mSlider->thumbWidget(index == 0 ? ThumbSide::Left : ThumbSide::Right));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        if (child->object() == mSlider->thumbWidget(ThumbSide::Left))
            return 0;
        if (child->object() == mSlider->thumbWidget(ThumbSide::Right))
            return 1;
        return -1;
    }

private:
    AccessibleRangeControl* mSlider;
};

class ThumbAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    ThumbAccessible(QWidget* thumb, AccessibleRangeControl* slider)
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
        if (t == QAccessible::Value)
            return thumbValueText(*mSlider->accessibleFace(), mSlider->thumbValue(side()));
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const QString end = side() == ThumbSide::Left ? QStringLiteral("from") : QStringLiteral("to");
        const QString name = mSlider->accessibleFace()->accessibleName();
        return name.isEmpty() ? end : name + QLatin1Char(' ') + end;
    }

    QVariant currentValue() const override { return int(mSlider->thumbValue(side())); }
    // A value set by assistive technology moves the thumb as a pointer move to its position would.
    void setCurrentValue(const QVariant& value) override {
        mSlider->moveThumbToValue(side(), value.toDouble());
    }
    QVariant maximumValue() const override { return int(mSlider->scaleEnd()); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    ThumbSide side() const {
        return widget() == mSlider->thumbWidget(ThumbSide::Left) ? ThumbSide::Left : ThumbSide::Right;
    }

    AccessibleRangeControl* mSlider;
};

QAccessibleInterface* rangeSliderInterface(const QString&, QObject* object) {
    if (AccessibleRangeControl* slider = rangeControlOf(object))
        return new RangeSliderAccessible(static_cast<QWidget*>(object), slider);
    if (auto* thumb = qobject_cast<ThumbBox*>(object)) {
        // A thumb's parent is the frame picture box, whose parent is the control.
        QObject* frame = thumb->parent();
        if (AccessibleRangeControl* slider = frame ? rangeControlOf(frame->parent()) : nullptr)
            return new ThumbAccessible(thumb, slider);
    }
    return nullptr;
}

} // namespace

QString thumbValueText(const QWidget& face, std::int16_t value) {
    const QString format = face.property(kValueTextFormat).toString();
    if (format.isEmpty())
        return {};
    const QVariant scale = face.property(kValueTextScale);
    QLocale locale;
    // The C locale leaves the separators out unless asked; a spoken "102,000" needs them.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return format.arg(locale.toString(qlonglong(value) * (scale.isValid() ? scale.toLongLong() : 1)));
}

void installRangeSliderAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(rangeSliderInterface);
        return true;
    }();
    (void)installed;
}

} // namespace pennatrixocx
