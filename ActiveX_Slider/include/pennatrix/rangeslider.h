#pragma once

#include <pennatrix/pennatrixglobal.h>

#include <QWidget>

#include <memory>

namespace Pennatrix {

class RangeSliderPrivate;

// A double-ended slider: a scale from 0 to range and two thumbs on one track that select the interval
// from lowerValue to upperValue. The thumbs never cross; each takes the focus and answers the arrow,
// Page and Home/End keys. Values are 16-bit: anything outside -32768..32767 is clamped.
class PENNATRIX_EXPORT RangeSlider : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int range READ range WRITE setRange NOTIFY rangeChanged)
    Q_PROPERTY(int lowerValue READ lowerValue WRITE setLowerValue NOTIFY lowerValueChanged)
    Q_PROPERTY(int upperValue READ upperValue WRITE setUpperValue NOTIFY upperValueChanged)

public:
    explicit RangeSlider(QWidget* parent = nullptr);
    ~RangeSlider() override;

    int range() const;
    int lowerValue() const;
    int upperValue() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    // Keeps the thumbs where they are: the values are read from them again on the new scale.
    void setRange(int range);
    // Moves a thumb to the place of the value, as far as the track and the other thumb let it.
    void setLowerValue(int value);
    void setUpperValue(int value);
    // Both at once, the smaller as the lower value whichever order they come in.
    void setValues(int lower, int upper);

Q_SIGNALS:
    // The user moved a thumb, by pointer, key or assistive technology: raised for every such move, also
    // one that met a stop and changed nothing. Setting a property from code does not raise it.
    void valuesChanged(int lower, int upper);
    void rangeChanged(int range);
    void lowerValueChanged(int value);
    void upperValueChanged(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<RangeSliderPrivate> d;
};

} // namespace Pennatrix
