#pragma once

#include <pennatrix/pennatrixglobal.h>

#include <QSlider>
#include <QWidget>

#include <memory>

namespace Pennatrix {

class RangeSliderPrivate;

// A slider with two handles on one scale that select the span from lowerValue to upperValue, with
// the properties, keys and signals of QSlider. It is drawn by the current QStyle (style sheets use
// the subcontrols ::groove, ::handle, ::sub-page for the span and ::add-page outside it) unless look
// is ClassicLook. The handles never cross: lowerValue <= upperValue always holds.
class PENNATRIX_EXPORT RangeSlider : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int lowerValue READ lowerValue WRITE setLowerValue NOTIFY lowerValueChanged USER true)
    Q_PROPERTY(int upperValue READ upperValue WRITE setUpperValue NOTIFY upperValueChanged)
    Q_PROPERTY(int lowerPosition READ lowerPosition WRITE setLowerPosition)
    Q_PROPERTY(int upperPosition READ upperPosition WRITE setUpperPosition)
    Q_PROPERTY(int singleStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep)
    Q_PROPERTY(bool tracking READ hasTracking WRITE setTracking)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(bool invertedAppearance READ invertedAppearance WRITE setInvertedAppearance)
    Q_PROPERTY(bool invertedControls READ invertedControls WRITE setInvertedControls)
    Q_PROPERTY(QSlider::TickPosition tickPosition READ tickPosition WRITE setTickPosition)
    Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval)
    Q_PROPERTY(Look look READ look WRITE setLook)
    Q_PROPERTY(bool sliderDown READ isSliderDown DESIGNABLE false)

public:
    // What a press, a move or a release took hold of: one handle, or the span between them.
    enum Handle { LowerHandle, UpperHandle, SpanHandle };
    Q_ENUM(Handle)
    // StyleLook follows the style and palette; ClassicLook is Pennatrix.ocx's grey frame, raised
    // plate thumbs and black track line, stretched to the widget.
    enum Look { StyleLook, ClassicLook };
    Q_ENUM(Look)

    explicit RangeSlider(QWidget* parent = nullptr);
    explicit RangeSlider(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~RangeSlider() override;

    int minimum() const;
    int maximum() const;
    int lowerValue() const;
    int upperValue() const;
    // Where the handles are shown: the values, except during a drag with tracking off.
    int lowerPosition() const;
    int upperPosition() const;
    void setLowerPosition(int position);
    void setUpperPosition(int position);

    int singleStep() const;
    void setSingleStep(int step);
    int pageStep() const;
    void setPageStep(int step);
    // With tracking on (the default) the values follow a drag; off, they change when it ends.
    bool hasTracking() const;
    void setTracking(bool enable);
    Qt::Orientation orientation() const;
    bool invertedAppearance() const;
    void setInvertedAppearance(bool inverted);
    bool invertedControls() const;
    void setInvertedControls(bool inverted);
    QSlider::TickPosition tickPosition() const;
    void setTickPosition(QSlider::TickPosition position);
    int tickInterval() const;
    void setTickInterval(int interval);
    Look look() const;
    void setLook(Look look);
    bool isSliderDown() const;

    // The handle the keys and the wheel move when the pointer is over neither; Tab goes from the
    // lower to the upper one before it leaves the widget.
    Handle currentHandle() const;
    void setCurrentHandle(Handle handle);
    // Where a handle is drawn, in the widget's coordinates (SpanHandle: the span between them).
    QRect handleRect(Handle handle) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    // Keeps the values where they are, clamped into the new scale; a maximum below the minimum
    // becomes the minimum.
    void setRange(int minimum, int maximum);
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    // A value is held inside the scale and pushes the other along where it would pass it, so that
    // values set one by one hold in any order (a handle dragged by the user stops at the other).
    void setLowerValue(int value);
    void setUpperValue(int value);
    // Both at once, the smaller as the lower value whichever order they come in.
    void setValues(int lower, int upper);
    void setOrientation(Qt::Orientation orientation);

Q_SIGNALS:
    // After every change of either value, whatever made it: the pointer, a key, the wheel,
    // assistive technology, a new range or code. The NOTIFY signals come first.
    void valuesChanged(int lower, int upper);
    void lowerValueChanged(int value);
    void upperValueChanged(int value);
    void rangeChanged(int minimum, int maximum);
    void sliderPressed(Pennatrix::RangeSlider::Handle handle);
    // A handle moved while held, LowerHandle or UpperHandle (a dragged span moves both), with or
    // without tracking.
    void sliderMoved(Pennatrix::RangeSlider::Handle handle, int position);
    void sliderReleased(Pennatrix::RangeSlider::Handle handle);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class RangeSliderPrivate;
    std::unique_ptr<RangeSliderPrivate> const d;
};

} // namespace Pennatrix
