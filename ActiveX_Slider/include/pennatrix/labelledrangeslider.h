#pragma once

#include <pennatrix/pennatrixglobal.h>
#include <pennatrix/rangeslider.h>

#include <QWidget>

#include <memory>

namespace Pennatrix {

class LabelledRangeSliderPrivate;

// A RangeSlider with its two values shown beside the handles, above a horizontal slider and to the
// right of a vertical one; the labels follow the handles as they move. Everything else is the
// slider's: reach it through slider().
class PENNATRIX_EXPORT LabelledRangeSlider : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int lowerValue READ lowerValue WRITE setLowerValue NOTIFY valuesChanged USER true)
    Q_PROPERTY(int upperValue READ upperValue WRITE setUpperValue NOTIFY valuesChanged)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)

public:
    explicit LabelledRangeSlider(QWidget* parent = nullptr);
    explicit LabelledRangeSlider(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~LabelledRangeSlider() override;

    RangeSlider* slider() const;
    int minimum() const;
    int maximum() const;
    int lowerValue() const;
    int upperValue() const;
    Qt::Orientation orientation() const;
    // Shown before and after each value, e.g. "$" or " sq ft".
    QString prefix() const;
    void setPrefix(const QString& prefix);
    QString suffix() const;
    void setSuffix(const QString& suffix);
    // The text shown beside a handle for a value.
    QString textFromValue(int value) const;

public Q_SLOTS:
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    void setRange(int minimum, int maximum);
    void setLowerValue(int value);
    void setUpperValue(int value);
    void setValues(int lower, int upper);
    void setOrientation(Qt::Orientation orientation);

Q_SIGNALS:
    // The slider's valuesChanged.
    void valuesChanged(int lower, int upper);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<LabelledRangeSliderPrivate> const d;
};

} // namespace Pennatrix
