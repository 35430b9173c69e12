/*
 * Gives Qt Designer the library's two slider widgets. The PennatrixWidgets constructor builds one
 * RangeSliderPlugin per widget from a Description, so the two entries differ in data and not in
 * subclasses. Designer takes the list from customWidgets(), reads names, help and XML from the
 * entries, and calls createWidget() for an instance. Group, icon and the longer help text are the
 * same for both.
 */
#include "ActiveX_Slider/designer/rangesliderplugin.h"

#include <pennatrix/labelledrangeslider.h>
#include <pennatrix/rangeslider.h>

#include <QIcon>

namespace {

// A new slider dropped on a form stretches along the form, with its handles at the ends of 0..99.
QString domXmlFor(const QString& className, const QString& objectName) {
    // The two-argument arg() fills %1 and %2 in a single pass, giving for example
    // class="Pennatrix::RangeSlider" name="rangeSlider".
    return QStringLiteral(R"(<ui language="c++">
 <widget class="%1" name="%2">
  <property name="orientation">
   <enum>Qt::Horizontal</enum>
  </property>
 </widget>
</ui>
)")
        .arg(className, objectName);
}

} // namespace

RangeSliderPlugin::RangeSliderPlugin(Description description, QObject* parent)
    : QObject(parent)
    , mDescription(std::move(description)) {}

QString RangeSliderPlugin::name() const {
    return mDescription.name;
}

QString RangeSliderPlugin::group() const {
    return QStringLiteral("Input Widgets");
}

QString RangeSliderPlugin::toolTip() const {
    return mDescription.toolTip;
}

QString RangeSliderPlugin::whatsThis() const {
    return QStringLiteral("A slider with two handles that select the span from lowerValue to upperValue "
                          "on a scale from minimum to maximum; the handles never cross.");
}

QString RangeSliderPlugin::includeFile() const {
    return mDescription.includeFile;
}

QIcon RangeSliderPlugin::icon() const {
    return QIcon(QStringLiteral(":/PennatrixDesigner/rangeSlider.xpm"));
}

bool RangeSliderPlugin::isContainer() const {
    return false;
}

// The factory passes parent to the widget's constructor, so a form given as parent owns the new
// widget; with a null parent the caller does.
QWidget* RangeSliderPlugin::createWidget(QWidget* parent) {
    return mDescription.create(parent);
}

QString RangeSliderPlugin::domXml() const {
    return mDescription.domXml;
}

PennatrixWidgets::PennatrixWidgets(QObject* parent)
    : QObject(parent) {
    // The class name appears three times, as name, in the XML and in the factory, and all three
    // must agree. Parenting to this lets the collection delete its entries.
    mWidgets.append(new RangeSliderPlugin(
        {QStringLiteral("Pennatrix::RangeSlider"), QStringLiteral("pennatrix/rangeslider.h"),
         QStringLiteral("Range slider: two handles select a span"),
         domXmlFor(QStringLiteral("Pennatrix::RangeSlider"), QStringLiteral("rangeSlider")),
         [](QWidget* parent) { return new Pennatrix::RangeSlider(parent); }},
        this));
    mWidgets.append(new RangeSliderPlugin(
        {QStringLiteral("Pennatrix::LabelledRangeSlider"), QStringLiteral("pennatrix/labelledrangeslider.h"),
         QStringLiteral("Range slider with its values shown beside the handles"),
         domXmlFor(QStringLiteral("Pennatrix::LabelledRangeSlider"), QStringLiteral("labelledRangeSlider")),
         [](QWidget* parent) { return new Pennatrix::LabelledRangeSlider(parent); }},
        this));
}

QList<QDesignerCustomWidgetInterface*> PennatrixWidgets::customWidgets() const {
    return mWidgets;
}
