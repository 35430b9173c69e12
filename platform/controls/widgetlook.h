#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStyle>

#include <optional>

class QLabel;
class QStyleOptionButton;
class QStyleOptionSlider;
class QWidget;

namespace platform::controls {

// What a standard control's pixels follow from, as values compared with ==: a kept rendering is used
// again only while its look is equal.
struct WidgetLook {
    QSize size;
    qint64 palette = 0;
    int colorGroup = 0;
    QFont font;
    const QStyle* style = nullptr;
    bool enabled = true;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    int foregroundRole = 0;
    int backgroundRole = 0;
    bool operator==(const WidgetLook&) const = default;

    static WidgetLook of(const QWidget& widget);
};

// A check box, option button or command button: its widget and the option its style draws.
struct ButtonLook {
    WidgetLook widget;
    QStyle::State state;
    QRect rect;
    QString text;
    qint64 icon = 0;
    QSize iconSize;
    int features = 0;
    bool operator==(const ButtonLook&) const = default;

    static ButtonLook of(const QWidget& widget, const QStyleOptionButton& option);
};

struct SliderLook {
    WidgetLook widget;
    QStyle::State state;
    QRect rect;
    Qt::Orientation orientation = Qt::Horizontal;
    int minimum = 0;
    int maximum = 0;
    int tickPosition = 0;
    int tickInterval = 0;
    bool upsideDown = false;
    int sliderPosition = 0;
    int sliderValue = 0;
    int singleStep = 0;
    int pageStep = 0;
    QStyle::SubControls subControls;
    QStyle::SubControls activeSubControls;
    bool operator==(const SliderLook&) const = default;

    static SliderLook of(const QWidget& widget, const QStyleOptionSlider& option);
};

// A label of plain text: nil for one whose paint depends on more (rich text, a pixmap, a movie,
// selectable text), which is painted directly.
struct LabelLook {
    WidgetLook widget;
    QStyle::State state;
    QString text;
    int alignment = 0;
    bool wordWrap = false;
    int margin = 0;
    int indent = 0;
    QRect contents;
    int frameStyle = 0;
    int lineWidth = 0;
    int midLineWidth = 0;
    bool buddy = false;
    bool operator==(const LabelLook&) const = default;

    static std::optional<LabelLook> of(const QLabel& label);
};

} // namespace platform::controls
