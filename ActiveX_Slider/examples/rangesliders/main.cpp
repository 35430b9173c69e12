// Two range sliders, each with a label that follows its thumbs.
#include <pennatrix/rangeslider.h>

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QTextStream>
#include <QWidget>

namespace {

struct Filter {
    Pennatrix::RangeSlider* slider;
    QLabel* label;
};

Filter addFilter(QFormLayout* form, const QString& name, int range, const QString& unit) {
    auto* slider = new Pennatrix::RangeSlider;
    auto* label = new QLabel;
    slider->setAccessibleName(name);
    auto show = [slider, label, unit] {
        label->setText(
            QStringLiteral("%1 to %2 %3").arg(slider->lowerValue()).arg(slider->upperValue()).arg(unit));
    };
    // Every change of a value, whether the user or the program made it.
    QObject::connect(slider, &Pennatrix::RangeSlider::lowerValueChanged, label, show);
    QObject::connect(slider, &Pennatrix::RangeSlider::upperValueChanged, label, show);
    slider->setRange(range);
    form->addRow(name, slider);
    form->addRow(QString(), label);
    return {slider, label};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Pennatrix range sliders"));
    auto* form = new QFormLayout(&window);
    const Filter price = addFilter(form, QStringLiteral("Price"), 500, QStringLiteral("thousand dollars"));
    const Filter area = addFilter(form, QStringLiteral("Floor area"), 5500, QStringLiteral("square feet"));
    window.show();

    // For a test: the window is up once its show events are handled; print what the labels say.
    if (app.arguments().contains(QStringLiteral("--quit-after-show"))) {
        QApplication::processEvents();
        QTextStream out(stdout);
        for (const Filter& filter : {price, area})
            out << filter.slider->accessibleName() << ": " << filter.label->text()
                << (filter.slider->isVisible() ? "" : " (hidden)") << '\n';
        return window.isVisible() ? 0 : 1;
    }
    return app.exec();
}
