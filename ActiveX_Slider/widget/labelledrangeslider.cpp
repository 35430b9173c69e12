/*
 * Wraps a RangeSlider and shows the text of each handle in a label beside it. The slider holds the
 * values and range, and the setters for them only pass through; its signals then bring the labels
 * up to date. There are two levels of update: arrange() resizes the strip reserved for the labels
 * when their possible size changes, and ends in place(), which refreshes the texts and moves the
 * labels next to the handles. Moves of the handles or of the slider itself need only place().
 */
#include <pennatrix/labelledrangeslider.h>

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLocale>

namespace Pennatrix {

class LabelledRangeSliderPrivate {
public:
    // Runs while the owner's d is still unset, so nothing here may call textFromValue(), place()
    // or arrange(); the owner calls arrange() once d is assigned. The child widgets belong to the
    // owner through Qt's parent link, so this class deletes none of them.
    explicit LabelledRangeSliderPrivate(LabelledRangeSlider* owner, Qt::Orientation orientation)
        : q(owner)
        , slider(new RangeSlider(orientation, owner))
        , lower(new QLabel(owner))
        , upper(new QLabel(owner)) {
        // A press on a label is a press on the slider beneath it.
        for (QLabel* label : {lower, upper})
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout = new QBoxLayout(QBoxLayout::TopToBottom, owner);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(slider);
        q->setFocusProxy(slider);
    }

    bool horizontal() const { return slider->orientation() == Qt::Horizontal; }

    // The labels take a strip beside the slider; the layout's margin makes it.
    void arrange() {
        const int strip = horizontal() ? q->fontMetrics().height() + 2 : labelWidth() + 4;
        q->setSizePolicy(slider->sizePolicy());
        if (horizontal())
            layout->setContentsMargins(0, strip, 0, 0);
        else
            layout->setContentsMargins(0, 0, strip, 0);
        place();
    }

    // Measures only the two ends of the range, so the strip keeps its width while the handles
    // move.
    int labelWidth() const {
        const QFontMetrics metrics = q->fontMetrics();
        return std::max(metrics.horizontalAdvance(q->textFromValue(slider->minimum())),
                        metrics.horizontalAdvance(q->textFromValue(slider->maximum())));
    }

    // Each label is centred on its handle along the slider, held inside the widget; labels that
    // would overlap move apart around their middle.
    void place() {
        lower->setText(q->textFromValue(slider->lowerPosition()));
        upper->setText(q->textFromValue(slider->upperPosition()));
        // The labels are in no layout, so they must be sized here before their widths and heights
        // are read below.
        lower->adjustSize();
        upper->adjustSize();
        const auto along = [this](QLabel* label, RangeSlider::Handle handle) {
            // handleRect is relative to the slider; adding the slider's position gives coordinates
            // in this widget, where the labels live.
            const QPoint centre = slider->handleRect(handle).translated(slider->pos()).center();
            return horizontal() ? centre.x() - label->width() / 2 : centre.y() - label->height() / 2;
        };
        int first = along(lower, RangeSlider::LowerHandle);
        int second = along(upper, RangeSlider::UpperHandle);
        // Which label lies first along the axis depends on the slider's inversion.
        const bool swapped = first > second;
        QLabel* leading = swapped ? upper : lower;
        QLabel* trailing = swapped ? lower : upper;
        if (swapped)
            std::swap(first, second);
        const int leadingLength = horizontal() ? leading->width() : leading->height();
        const int trailingLength = horizontal() ? trailing->width() : trailing->height();
        const int total = horizontal() ? q->width() : q->height();
        const int gap = 4;
        // With first 40, length 30 and second 60, the middle is (70 + 60) / 2 = 65, so the labels
        // go to 33 and 67: the leading one ends at 63 and the gap of 4 is kept.
        if (first + leadingLength + gap > second) {
            const int middle = (first + leadingLength + second) / 2;
            first = middle - leadingLength - gap / 2;
            second = middle + gap / 2;
        }
        // Room for the trailing label is reserved first. The inner std::max calls keep each upper
        // bound from falling below its lower one, which std::clamp requires. In a widget 50 long
        // with two labels of 30, they land at 0 and 34: the trailing label runs past the edge
        // rather than over the other.
        first = std::clamp(first, 0, std::max(0, total - leadingLength - trailingLength - gap));
        second = std::clamp(second, first + leadingLength + gap,
                            std::max(first + leadingLength + gap, total - trailingLength));
        const auto put = [this](QLabel* label, int at) {
            if (horizontal())
                label->move(at, std::max(0, slider->y() - label->height()));
            else
                label->move(slider->geometry().right() + 4, at);
        };
        put(leading, first);
        put(trailing, second);
    }

    LabelledRangeSlider* q;
    RangeSlider* slider;
    QLabel* lower;
    QLabel* upper;
    QBoxLayout* layout = nullptr;
    QString prefix;
    QString suffix;
};

LabelledRangeSlider::LabelledRangeSlider(QWidget* parent)
    : LabelledRangeSlider(Qt::Horizontal, parent) {}

LabelledRangeSlider::LabelledRangeSlider(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<LabelledRangeSliderPrivate>(this, orientation)) {
    d->slider->installEventFilter(this);
    connect(d->slider, &RangeSlider::valuesChanged, this, [this] { d->place(); });
    connect(d->slider, &RangeSlider::sliderMoved, this, [this] { d->place(); });
    // The range ends decide the strip's width, so a new range needs arrange() and not just
    // place().
    connect(d->slider, &RangeSlider::rangeChanged, this, [this] { d->arrange(); });
    // Connected after place(), since Qt calls slots in connection order: listeners of this signal
    // find the labels already updated.
    connect(d->slider, &RangeSlider::valuesChanged, this, &LabelledRangeSlider::valuesChanged);
    d->arrange();
}

// Defined here because std::unique_ptr needs the complete private class to delete it.
LabelledRangeSlider::~LabelledRangeSlider() = default;

RangeSlider* LabelledRangeSlider::slider() const {
    return d->slider;
}
int LabelledRangeSlider::minimum() const {
    return d->slider->minimum();
}
int LabelledRangeSlider::maximum() const {
    return d->slider->maximum();
}
int LabelledRangeSlider::lowerValue() const {
    return d->slider->lowerValue();
}
int LabelledRangeSlider::upperValue() const {
    return d->slider->upperValue();
}
Qt::Orientation LabelledRangeSlider::orientation() const {
    return d->slider->orientation();
}
QString LabelledRangeSlider::prefix() const {
    return d->prefix;
}
QString LabelledRangeSlider::suffix() const {
    return d->suffix;
}

void LabelledRangeSlider::setPrefix(const QString& prefix) {
    d->prefix = prefix;
    d->arrange();
}

void LabelledRangeSlider::setSuffix(const QString& suffix) {
    d->suffix = suffix;
    d->arrange();
}

QString LabelledRangeSlider::textFromValue(int value) const {
    // The locale sets digits and grouping, which is why a locale change also leads to arrange().
    return d->prefix + locale().toString(value) + d->suffix;
}

void LabelledRangeSlider::setMinimum(int minimum) {
    d->slider->setMinimum(minimum);
}
void LabelledRangeSlider::setMaximum(int maximum) {
    d->slider->setMaximum(maximum);
}
void LabelledRangeSlider::setRange(int minimum, int maximum) {
    d->slider->setRange(minimum, maximum);
}
void LabelledRangeSlider::setLowerValue(int value) {
    d->slider->setLowerValue(value);
}
void LabelledRangeSlider::setUpperValue(int value) {
    d->slider->setUpperValue(value);
}
void LabelledRangeSlider::setValues(int lower, int upper) {
    d->slider->setValues(lower, upper);
}

void LabelledRangeSlider::setOrientation(Qt::Orientation orientation) {
    d->slider->setOrientation(orientation);
    // None of the connected signals reports a change of orientation, so the strip is moved to its
    // other side here.
    d->arrange();
}

// The labels follow the slider wherever the layout puts it.
bool LabelledRangeSlider::eventFilter(QObject* watched, QEvent* event) {
    // Calls place() and not arrange(), which would change the layout's margins in the middle of a
    // layout pass.
    if (watched == d->slider && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        d->place();
    return QWidget::eventFilter(watched, event);
}

void LabelledRangeSlider::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::LocaleChange)
        d->arrange();
    QWidget::changeEvent(event);
}

} // namespace Pennatrix
