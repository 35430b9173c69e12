#pragma once

#include <QMap>
#include <QString>

class QObject;
class QWidget;

namespace platform::controls {

// Qt 6.4's AT-SPI bridge leaves out two things a screen reader (Orca) needs, made good here in front
// of it on the accessibility bus:
// - a slider's value as text: Orca reads the "valuetext" attribute when there is one and only
//   otherwise the bare number, and the bridge sends no attributes at all. GetAttributes is answered
//   here with the value text (QAccessible::Value) of an object that has a value and such a text;
//   every other call goes on to the bridge unchanged.
// - the text of a changed description: the bridge sends the object instead, which Orca cannot speak.
//   sendDescriptionChange sends the text.
// Installed once; nothing is done while no screen reader is on the bus.
void installAtSpiBridgeFront();

// Tells a screen reader on the bus the new accessible description of widget, as its text. Orca speaks
// it when widget has the focus.
void sendDescriptionChange(QWidget* widget);

// The attributes told for the object at an AT-SPI object path of this program: {"valuetext": text}
// for an object with a value interface and a value text, otherwise none.
QMap<QString, QString> valueTextAttributes(const QString& objectPath);

// The AT-SPI object path of an accessible object of this program.
QString accessibleObjectPath(QObject* object);

} // namespace platform::controls
