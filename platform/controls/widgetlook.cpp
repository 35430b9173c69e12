/*
 * Captures what a widget's drawing depends on as plain values, so that a later paint can be
 * compared with an earlier one. The part common to all widgets is gathered first and nested in the
 * button, slider and label looks, which add the fields of their style option or of the label
 * itself. Palettes and icons enter as cache keys.
 */
#include "platform/controls/widgetlook.h"

#include <QLabel>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>

namespace platform::controls {

namespace {
QStyle::State stateOf(const QWidget& widget) {
    QStyleOption option;
    option.initFrom(&widget);
    return option.state;
}
} // namespace

WidgetLook WidgetLook::of(const QWidget& widget) {
    // palette() settles the colour group (active, inactive, disabled) it paints with.
    const QPalette& palette = widget.palette();
    // The values fill the struct by position, so they must keep the order of its fields: two
    // swapped ints would still compile.
    return {widget.size(),
            palette.cacheKey(),
            int(palette.currentColorGroup()),
            widget.font(),
            widget.style(),
            widget.isEnabled(),
            widget.layoutDirection(),
            int(widget.foregroundRole()),
            int(widget.backgroundRole())};
}

ButtonLook ButtonLook::of(const QWidget& widget, const QStyleOptionButton& option) {
    return {WidgetLook::of(widget), option.state,    option.rect,         option.text,
            option.icon.cacheKey(), option.iconSize, int(option.features)};
}

SliderLook SliderLook::of(const QWidget& widget, const QStyleOptionSlider& option) {
    return {WidgetLook::of(widget),   option.state,        option.rect,
            option.orientation,       option.minimum,      option.maximum,
            int(option.tickPosition), option.tickInterval, option.upsideDown,
            option.sliderPosition,    option.sliderValue,  option.singleStep,
            option.pageStep,          option.subControls,  option.activeSubControls};
}

// The format must be set to PlainText: a label left at AutoText gives nullopt even when its text
// holds no markup.
std::optional<LabelLook> LabelLook::of(const QLabel& label) {
    const Qt::TextInteractionFlags selectable =
        Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
    if (label.textFormat() != Qt::PlainText || (label.textInteractionFlags() & selectable) ||
        !label.pixmap().isNull() || label.movie() || !label.picture().isNull())
        return std::nullopt;
    // A buddy makes QLabel read '&' as a mnemonic mark, so the same text can draw differently with
    // one.
    return LabelLook{WidgetLook::of(label),  stateOf(label),       label.text(),
                     int(label.alignment()), label.wordWrap(),     label.margin(),
                     label.indent(),         label.contentsRect(), label.frameStyle(),
                     label.lineWidth(),      label.midLineWidth(), label.buddy() != nullptr};
}

} // namespace platform::controls
