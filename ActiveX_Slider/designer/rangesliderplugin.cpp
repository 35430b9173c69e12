#include "ActiveX_Slider/designer/rangesliderplugin.h"

#include <pennatrix/rangeslider.h>

#include <QIcon>

RangeSliderPlugin::RangeSliderPlugin(QObject* parent)
    : QObject(parent) {}

QString RangeSliderPlugin::name() const {
    return QStringLiteral("Pennatrix::RangeSlider");
}

QString RangeSliderPlugin::group() const {
    return QStringLiteral("Input Widgets");
}

QString RangeSliderPlugin::toolTip() const {
    return QStringLiteral("Range slider: two thumbs select an interval");
}

QString RangeSliderPlugin::whatsThis() const {
    return QStringLiteral("A double-ended slider on a scale from 0 to range; its thumbs select the "
                          "interval from lowerValue to upperValue and never cross.");
}

QString RangeSliderPlugin::includeFile() const {
    return QStringLiteral("pennatrix/rangeslider.h");
}

QIcon RangeSliderPlugin::icon() const {
    return QIcon(QStringLiteral(":/PennatrixDesigner/rangeSlider.xpm"));
}

bool RangeSliderPlugin::isContainer() const {
    return false;
}

QWidget* RangeSliderPlugin::createWidget(QWidget* parent) {
    return new Pennatrix::RangeSlider(parent);
}

// A new slider dropped on a form starts on a scale of 100 with its thumbs at the ends.
QString RangeSliderPlugin::domXml() const {
    return QStringLiteral(R"(<ui language="c++">
 <widget class="Pennatrix::RangeSlider" name="rangeSlider">
  <property name="range">
   <number>100</number>
  </property>
 </widget>
</ui>
)");
}
