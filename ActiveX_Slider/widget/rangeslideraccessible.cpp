/*
 * Shows the slider to assistive technology as a group with two child sliders, one per handle. A
 * factory gives Qt the group for a slider; the group creates its thumbs on first use and registers
 * them with Qt. The notify functions find a thumb through the group that Qt keeps, so events and
 * queries refer to the same objects. If Qt holds some other interface for the slider, they send
 * nothing. Names come from the widget, its label or a parent that hands on its focus.
 */
#include "ActiveX_Slider/widget/rangeslideraccessible.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QWindow>

#include <array>

namespace Pennatrix {

namespace {

// Drops a single ampersand and keeps the character after it, so "&Price" gives "Price" and "A &&
// B" gives "A & B". An ampersand at the very end has nothing to mark and stays.
QString withoutMnemonic(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain.append(text.at(i));
    }
    return plain;
}

QString formLabel(const QWidget* slider) {
    const QWidget* parent = slider->parentWidget();
    if (!parent)
        return {};
    for (const QFormLayout* form : parent->findChildren<QFormLayout*>()) {
        // labelForField() takes a non-const pointer, hence the cast. It gives null for a form that
        // does not hold the slider, and the search goes on with the next form.
        if (const auto* label = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(slider))))
            return label->text();
    }
    return {};
}

QString buddyLabel(const QWidget* slider) {
    // Searches the whole window, because a buddy label need not share the slider's parent. The
    // first match wins.
    const QWidget* window = slider->window();
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy() == slider)
            return label->text();
    }
    return {};
}

// Describes one handle. It has no QObject of its own, so it reads everything from the slider
// through a guarded pointer and answers with empty or zero data once the slider is gone.
class ThumbAccessible : public QAccessibleInterface, public QAccessibleValueInterface {
public:
    ThumbAccessible(RangeSlider* slider, RangeSlider::Handle handle)
        : mSlider(slider)
        , mHandle(handle) {}

    bool isValid() const override { return mSlider; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return mSlider ? mSlider->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(mSlider); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (!mSlider)
            return {};
        if (t == QAccessible::Value)
            return QString::number(value());
        if (t != QAccessible::Name)
            return {};
        // A slider named "Price" gives "Price from" and "Price to"; without a name the ending
        // stands alone.
        const QString end =
            mHandle == RangeSlider::LowerHandle ? QStringLiteral("from") : QStringLiteral("to");
        const QString name = rangeSliderName(mSlider);
        return name.isEmpty() ? end : name + QLatin1Char(' ') + end;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!mSlider)
            return {};
        const QRect local = mSlider->handleRect(mHandle);
        // Accessibility works in screen coordinates, handleRect() in those of the widget.
        return QRect(mSlider->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Slider; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!mSlider)
            return s;
        s.focusable = true;
        // The widget's focus belongs to the current handle, so the two thumbs do not both read as
        // focused.
        s.focused = mSlider->hasFocus() && mSlider->currentHandle() == mHandle;
        s.disabled = !mSlider->isEnabled();
        s.invisible = !mSlider->isVisible();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    }

    // Reports the committed value, which lags behind the handle during a drag with tracking off.
    QVariant currentValue() const override { return mSlider ? value() : 0; }
    // As a move by the user: the handle stops at the other.
    void setCurrentValue(const QVariant& value) override {
        if (!mSlider)
            return;
        if (mHandle == RangeSlider::LowerHandle)
            mSlider->setLowerPosition(value.toInt());
        else
            mSlider->setUpperPosition(value.toInt());
    }
    QVariant maximumValue() const override { return mSlider ? mSlider->maximum() : 0; }
    QVariant minimumValue() const override { return mSlider ? mSlider->minimum() : 0; }
    // A single step of 0 is reported as 1, the smallest difference between two integers.
    QVariant minimumStepSize() const override { return mSlider ? std::max(1, mSlider->singleStep()) : 1; }

private:
    // Needs a living slider; text() and currentValue() check for it first.
    int value() const {
        return mHandle == RangeSlider::LowerHandle ? mSlider->lowerValue() : mSlider->upperValue();
    }

    QPointer<RangeSlider> mSlider;
    RangeSlider::Handle mHandle;
};

// The thumbs are no widgets: the group makes their interfaces, registers them, and removes them
// with itself, which Qt does when the slider is destroyed.
class RangeSliderAccessible : public QAccessibleWidget {
public:
    explicit RangeSliderAccessible(RangeSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Grouping) {}
    ~RangeSliderAccessible() override {
        // Registration handed the thumbs to Qt's cache, so they are removed by their id and not
        // deleted directly. An entry is null if that thumb was never asked for.
        for (ThumbAccessible* thumb : mThumbs) {
            if (thumb)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(thumb));
        }
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return rangeSliderName(slider());
        return QAccessibleWidget::text(t);
    }
    // The focus goes on to a thumb, which alone reads as focused.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = false;
        return s;
    }
    QAccessibleInterface* focusChild() const override {
        // Leads a client from the group to the handle with the focus, as the group itself reports
        // none.
        return slider()->hasFocus() ? thumb(slider()->currentHandle()) : nullptr;
    }
    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index > 1)
            return nullptr;
        return thumb(index == 0 ? RangeSlider::LowerHandle : RangeSlider::UpperHandle);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < 2; ++i) {
            // Compares with the stored thumbs and creates none. The null check matters because an
            // entry not yet made is null too and would match.
            if (child && child == mThumbs[i])
                return i;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Tries the lower thumb first, so it wins where the handles overlap. A point on the groove
        // or the span gives null.
        for (int i = 0; i < 2; ++i) {
            QAccessibleInterface* candidate = child(i);
            if (candidate->rect().contains(x, y))
                return candidate;
        }
        return nullptr;
    }

    // Creates the thumb at the first request and returns the same one afterwards, so that its id
    // stays valid for clients. Registering gives it that id.
    ThumbAccessible* thumb(RangeSlider::Handle handle) const {
        ThumbAccessible*& thumb = mThumbs[handle == RangeSlider::UpperHandle ? 1 : 0];
        if (!thumb) {
            thumb = new ThumbAccessible(slider(), handle);
            QAccessible::registerAccessibleInterface(thumb);
        }
        return thumb;
    }

private:
    // The cast holds because the constructor accepts nothing but a RangeSlider.
    RangeSlider* slider() const { return static_cast<RangeSlider*>(widget()); }

    // Mutable, since the const queries create the thumbs on demand.
    mutable std::array<ThumbAccessible*, 2> mThumbs{};
};

// Matched by type, so that subclasses get it too.
QAccessibleInterface* rangeSliderInterface(const QString&, QObject* object) {
    // Null for other objects lets Qt go on to its other factories.
    if (auto* slider = qobject_cast<RangeSlider*>(object))
        return new RangeSliderAccessible(slider);
    return nullptr;
}

QAccessibleInterface* thumbInterface(RangeSlider* slider, RangeSlider::Handle handle) {
    // The cast fails if Qt has another kind of interface for the slider, and the callers then skip
    // the event.
    auto* group = dynamic_cast<RangeSliderAccessible*>(QAccessible::queryAccessibleInterface(slider));
    return group ? group->thumb(handle) : nullptr;
}

} // namespace

void installRangeSliderAccessibility() {
    // A static local is initialised once, so the factory is installed by the first slider and
    // later ones do nothing here.
    static const bool installed = [] {
        QAccessible::installFactory(rangeSliderInterface);
        return true;
    }();
    (void)installed;
}

namespace {

// A widget's own name: its accessible name, or else its label; a widget that hands its focus to
// the slider (such as LabelledRangeSlider) lends it its name.
QString nameOf(const QWidget* widget) {
    // An explicit accessible name is used as it stands; mnemonics and colons are removed from
    // label texts alone.
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    QString label = buddyLabel(widget);
    if (label.isEmpty())
        label = formLabel(widget);
    if (label.isEmpty()) {
        const QWidget* parent = widget->parentWidget();
        // Climbs as long as the parent's focus proxy is the widget just tried, and ends with an
        // empty name otherwise.
        return parent && parent->focusProxy() == widget ? nameOf(parent) : QString();
    }
    // Trimming comes before the colon is removed, because the pattern matches at the end alone:
    // "&Price: " becomes "Price: ", then "Price:", then "Price".
    return withoutMnemonic(label).trimmed().remove(QRegularExpression(QStringLiteral(":$")));
}

} // namespace

QString rangeSliderName(const RangeSlider* slider) {
    return nameOf(slider);
}

void notifyThumbValue(RangeSlider* slider, RangeSlider::Handle handle) {
    // Without an active client no interface is created at all.
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* thumb = thumbInterface(slider, handle)) {
        // Reads the value from the slider, so the new values have to be stored before this is
        // called.
        QAccessibleValueChangeEvent event(thumb, handle == RangeSlider::UpperHandle ? slider->upperValue()
                                                                                    : slider->lowerValue());
        QAccessible::updateAccessibility(&event);
    }
}

void notifyThumbFocus(RangeSlider* slider, RangeSlider::Handle handle) {
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* thumb = thumbInterface(slider, handle)) {
        QAccessibleEvent event(thumb, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace Pennatrix
