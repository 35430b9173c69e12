#include <pennatrix/labelledrangeslider.h>

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLocale>

namespace Pennatrix {

class LabelledRangeSliderPrivate {
public:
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

    int labelWidth() const {
        const QFontMetrics metrics = q->fontMetrics();
        return std::max(metrics.horizontalAdvance(q->textFromValue(slider->minimum())),
                        metrics.horizontalAdvance(q->textFromValue(slider->maximum())));
    }

    // Each label is centred on its handle along the slider, held inside the widget.
    void place() {
        lower->setText(q->textFromValue(slider->lowerPosition()));
        upper->setText(q->textFromValue(slider->upperPosition()));
        for (auto [label, handle] : {std::pair{lower, RangeSlider::LowerHandle}, std::pair{upper, RangeSlider::UpperHandle}}) {
            label->adjustSize();
            const QRect at = slider->handleRect(handle).translated(slider->pos());
            QPoint topLeft;
            if (horizontal()) {
                const int x = std::clamp(at.center().x() - label->width() / 2, 0, std::max(0, q->width() - label->width()));
                topLeft = QPoint(x, std::max(0, slider->y() - label->height()));
            } else {
                const int y = std::clamp(at.center().y() - label->height() / 2, 0, std::max(0, q->height() - label->height()));
                topLeft = QPoint(slider->geometry().right() + 4, y);
            }
            label->move(topLeft);
        }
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
    connect(d->slider, &RangeSlider::rangeChanged, this, [this] { d->arrange(); });
    connect(d->slider, &RangeSlider::valuesChanged, this, &LabelledRangeSlider::valuesChanged);
    d->arrange();
}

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
    d->arrange();
}

// The labels follow the slider wherever the layout puts it.
bool LabelledRangeSlider::eventFilter(QObject* watched, QEvent* event) {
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
