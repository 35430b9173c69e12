// Three range sliders in a form: the rows' labels name them for a screen reader, a label under each
// plain slider follows its handles, and the labelled one shows its values beside the handles.
#include <pennatrix/labelledrangeslider.h>
#include <pennatrix/rangeslider.h>

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QTextStream>
#include <QWidget>

namespace {

struct Filter {
    QString name;
    Pennatrix::RangeSlider* slider;
    QLabel* label;
};

Filter addFilter(QFormLayout* form, const QString& name, int minimum, int maximum, const QString& unit) {
    auto* slider = new Pennatrix::RangeSlider;
    auto* label = new QLabel;
    // setRange keeps the values where they are, as QSlider keeps its value: open the span fully.
    slider->setRange(minimum, maximum);
    slider->setValues(minimum, maximum);
    slider->setPageStep(std::max(1, (maximum - minimum) / 10));
    auto show = [slider, label, unit](int lower, int upper) {
        label->setText(QStringLiteral("%1 to %2%3").arg(lower).arg(upper).arg(unit));
    };
    // Every change of a value, whether the user or the program made it.
    QObject::connect(slider, &Pennatrix::RangeSlider::valuesChanged, label, show);
    show(slider->lowerValue(), slider->upperValue());
    form->addRow(name, slider);
    form->addRow(QString(), label);
    return {name, slider, label};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Pennatrix range sliders"));
    auto* form = new QFormLayout(&window);
    auto* price = new Pennatrix::LabelledRangeSlider;
    price->setRange(0, 500000);
    price->setValues(0, 500000);
    price->slider()->setSingleStep(1000);
    price->slider()->setPageStep(50000);
    price->setPrefix(QStringLiteral("$"));
    form->addRow(QStringLiteral("Price"), price);
    const Filter area =
        addFilter(form, QStringLiteral("Floor area"), 0, 5500, QStringLiteral(" square feet"));
    const Filter year = addFilter(form, QStringLiteral("Year built"), 1980, 2005, QString());
    year.slider->setTickPosition(QSlider::TicksBelow);
    year.slider->setTickInterval(5);
    window.resize(420, window.sizeHint().height());
    window.show();

    // For a test: the window is up once its show events are handled; print what the labels say.
    if (app.arguments().contains(QStringLiteral("--quit-after-show"))) {
        QApplication::processEvents();
        QTextStream out(stdout);
        out << "Pennatrix " << PENNATRIX_VERSION_STRING << '\n';
        out << "Price: " << price->textFromValue(price->lowerValue()) << " to "
            << price->textFromValue(price->upperValue()) << '\n';
        for (const Filter& filter : {area, year})
            out << filter.name << ": " << filter.label->text()
                << (filter.slider->isVisible() ? "" : " (hidden)") << '\n';
        return window.isVisible() ? 0 : 1;
    }
    return app.exec();
}
