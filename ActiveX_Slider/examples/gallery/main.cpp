// Every kind of slider of the library beside QSlider, three times: in the Fusion style with its own
// palette, with a dark palette, and restyled by a style sheet. For looking at by hand; with
// QT_SCALE_FACTOR=2 at a device pixel ratio of 2.
#include <pennatrix/labelledrangeslider.h>
#include <pennatrix/rangeslider.h>

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyleFactory>

namespace {

using Pennatrix::RangeSlider;

// setColor without a group sets the role for the active, inactive and disabled groups alike. The
// Disabled colours must therefore come last, or the general ones would overwrite them. Roles not
// named here keep their default.
QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        dark.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
    return dark;
}

// A style sheet writes the :: of a C++ scope as --, since :: introduces a subcontrol. Each rule
// names both classes so that the two can be compared under the same styling. The handle's margin
// of -5px lets it reach past the 6px groove on both sides: 6 + 5 + 5 makes it 16px high. Vertical
// sliders match none of these rules.
const char* const kStyleSheet = "QSlider::groove:horizontal, Pennatrix--RangeSlider::groove:horizontal"
                                " { height: 6px; background: #d0d0e8; border-radius: 3px; }"
                                "QSlider::sub-page:horizontal, Pennatrix--RangeSlider::sub-page:horizontal"
                                " { background: #e0602a; border-radius: 3px; }"
                                "QSlider::handle:horizontal, Pennatrix--RangeSlider::handle:horizontal"
                                " { width: 14px; margin: -5px 0; border-radius: 7px; background: #303050; }"
                                "QSlider::handle:horizontal:hover, "
                                "Pennatrix--RangeSlider::handle:horizontal:hover { background: #6060a0; }";

// Builds one column with the same rows whatever the palette or sheet, so columns can be compared
// row by row. The result has no parent yet; the layout it is added to gives it one.
QWidget* column(const QString& title, const QPalette& palette, const QString& styleSheet) {
    auto* widget = new QWidget;
    widget->setPalette(palette);
    // A child widget does not paint its palette's Window colour unless told to; without this the
    // dark column would keep the window's background.
    widget->setAutoFillBackground(true);
    auto* form = new QFormLayout(widget);
    form->addRow(new QLabel(QStringLiteral("<b>%1</b>").arg(title)));
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setValue(60);
    form->addRow(QStringLiteral("QSlider"), slider);
    auto* price = new RangeSlider;
    price->setValues(20, 70);
    form->addRow(QStringLiteral("Price"), price);
    auto* year = new RangeSlider;
    // The range has to come first: on the default 0..99 both years would be clamped to 99, and the
    // later range would then move both to 1980.
    year->setRange(1980, 2005);
    year->setValues(1985, 2000);
    year->setTickPosition(QSlider::TicksBelow);
    // The scale spans 25 years, so steps of 5 from 1980 end exactly at 2005.
    year->setTickInterval(5);
    form->addRow(QStringLiteral("Year built"), year);
    auto* disabled = new RangeSlider;
    disabled->setValues(30, 60);
    // Brings out the Disabled colours of the palette.
    disabled->setEnabled(false);
    form->addRow(QStringLiteral("Disabled"), disabled);
    auto* classic = new RangeSlider;
    classic->setLook(RangeSlider::ClassicLook);
    classic->setValues(25, 75);
    form->addRow(QStringLiteral("Classic"), classic);
    auto* labelled = new Pennatrix::LabelledRangeSlider;
    // Again before the values, which lie far above the default maximum of 99.
    labelled->setRange(0, 500000);
    labelled->setValues(100000, 350000);
    labelled->setPrefix(QStringLiteral("$"));
    form->addRow(QStringLiteral("Labelled"), labelled);
    auto* vertical = new QWidget;
    auto* row = new QHBoxLayout(vertical);
    auto* area = new RangeSlider(Qt::Vertical);
    area->setValues(10, 80);
    // Gives the handles room to travel; the row takes this height, so the QSlider beside it gets
    // it too.
    area->setMinimumHeight(120);
    row->addWidget(area);
    auto* single = new QSlider(Qt::Vertical);
    single->setValue(40);
    row->addWidget(single);
    // Takes up the spare width, so the two sliders stay together at the left.
    row->addStretch();
    form->addRow(QStringLiteral("Vertical"), vertical);
    // Set on the column, the sheet applies to all the widgets inside it, QSlider and RangeSlider
    // alike.
    widget->setStyleSheet(styleSheet);
    return widget;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Done before the palette is read and the widgets are built, so that both follow Fusion. The
    // application takes ownership of the style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Pennatrix sliders"));
    auto* columns = new QHBoxLayout(&window);
    columns->addWidget(column(QStringLiteral("Fusion"), QApplication::palette(), QString()));
    columns->addWidget(column(QStringLiteral("Fusion, dark palette"), darkPalette(), QString()));
    columns->addWidget(
        column(QStringLiteral("Style sheet"), QApplication::palette(), QString::fromLatin1(kStyleSheet)));
    window.resize(1150, 420);
    window.show();
    return app.exec();
}
