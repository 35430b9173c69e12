// The Pennatrix side of the comparison: one slider in a form, its API facts and every change of its
// values on standard output, in the protocol of measure.py (superqt_probe.py speaks it for superqt).
#include <pennatrix/rangeslider.h>

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

QTextStream out(stdout);

// Writes one line such as "fact years 1985..2000". Qt::endl flushes, so a program reading through
// a pipe gets each line at once.
void fact(const char* key, const QString& value) {
    out << "fact " << key << ' ' << value << Qt::endl;
}

QString values(const Pennatrix::RangeSlider& slider) {
    return QStringLiteral("%1..%2").arg(slider.lowerValue()).arg(slider.upperValue());
}

void printFacts() {
    Pennatrix::RangeSlider fresh;
    fact("default", QStringLiteral("%1..%2 %3").arg(fresh.minimum()).arg(fresh.maximum()).arg(values(fresh)));
    Pennatrix::RangeSlider wide;
    wide.setRange(0, 100000);
    wide.setValues(0, 100000);
    fact("range100000", values(wide));
    Pennatrix::RangeSlider years;
    years.setRange(1980, 2005);
    years.setValues(1985, 2000);
    fact("years", values(years));
    // Values 10..20 fit both scales, so this shows whether widening the range moves them.
    Pennatrix::RangeSlider kept;
    kept.setRange(0, 50);
    kept.setValues(10, 20);
    kept.setRange(0, 100);
    fact("setRangeKeeps", values(kept));
    Pennatrix::RangeSlider clamped;
    clamped.setValues(10, 20);
    // Connected after setValues, so only signals from setRange are counted. Narrowing to 15..18
    // moves both ends of 10..20 at once, and the count tells how many signals that takes.
    int sent = 0;
    QObject::connect(&clamped, &Pennatrix::RangeSlider::valuesChanged, [&sent] { ++sent; });
    clamped.setRange(15, 18);
    fact("clampSignals", QStringLiteral("%1 %2").arg(values(clamped)).arg(sent));
    fact("sizeHint", QStringLiteral("%1x%2").arg(fresh.sizeHint().width()).arg(fresh.sizeHint().height()));
}

// Takes rect in the widget's own coordinates and gives its centre on the screen as "x y".
QString centre(QWidget* widget, QRect rect) {
    const QPoint at = widget->mapToGlobal(rect.center());
    return QStringLiteral("%1 %2").arg(at.x()).arg(at.y());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Needs the QApplication above, since the facts come from real widgets; none of them is shown.
    printFacts();
    QWidget window;
    auto* form = new QFormLayout(&window);
    auto* before = new QLineEdit;
    auto* slider = new Pennatrix::RangeSlider;
    form->addRow(QStringLiteral("Before"), before);
    form->addRow(QStringLiteral("Price"), slider);
    form->addRow(QStringLiteral("After"), new QLineEdit);
    // Set before the connection is made, so the starting span prints no "values" line.
    slider->setValues(20, 70);
    QObject::connect(slider, &Pennatrix::RangeSlider::valuesChanged,
                     [](int lower, int upper) { out << "values " << lower << ' ' << upper << Qt::endl; });
    window.resize(400, window.sizeHint().height());
    window.show();
    // Fires inside app.exec(), 300 ms on, to give the window time to be shown and laid out before
    // screen positions are read. The captured references hold because main's locals outlive the
    // event loop.
    QTimer::singleShot(300, [&] {
        out << "before " << centre(before, before->rect()) << Qt::endl;
        const QPoint topLeft = slider->mapToGlobal(QPoint(0, 0));
        out << "geometry " << topLeft.x() << ' ' << topLeft.y() << ' ' << slider->width() << ' '
            << slider->height() << Qt::endl;
        out << "lower " << centre(slider, slider->handleRect(Pennatrix::RangeSlider::LowerHandle))
            << Qt::endl;
        out << "upper " << centre(slider, slider->handleRect(Pennatrix::RangeSlider::UpperHandle))
            << Qt::endl;
        // Printed last, so a reader that has seen it already has all the positions.
        out << "ready" << Qt::endl;
    });
    return app.exec();
}
