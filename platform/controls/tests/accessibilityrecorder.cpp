/*
 * Collects accessibility events in one list shared by the whole process, which the recorder's
 * methods read and empty. The constructor clears the list, turns the platform's accessibility on
 * and installs record as Qt's update handler; the destructor takes these steps back. Because the
 * list belongs to no single object, a second recorder alive at the same time would clear the first
 * one's events and remove its handler.
 */
#include "platform/controls/tests/accessibilityrecorder.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <algorithm>

namespace platform::controls::testing {

namespace {

// Qt's update handler is a plain function pointer without a context argument, so the list must be
// reachable without a recorder.
std::vector<AccessibilityRecorder::Event>& recorded() {
    static std::vector<AccessibilityRecorder::Event> events;
    return events;
}

void record(QAccessibleEvent* event) {
    // Stays an invalid QVariant for every type but ValueChanged, the one case where the cast below
    // holds.
    QVariant value;
    if (event->type() == QAccessible::ValueChanged)
        value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    // Event keeps the object in a QPointer, so it reads null if the object dies before a test
    // looks at it.
    recorded().push_back({event->type(), event->object(), value});
}

void setPlatformAccessibility(bool active) {
    // A platform integration may offer no accessibility object; the switch then does nothing.
    if (QPlatformAccessibility* accessibility =
            QGuiApplicationPrivate::platformIntegration()->accessibility())
        accessibility->setActive(active);
}

} // namespace

AccessibilityRecorder::AccessibilityRecorder() {
    recorded().clear();
    setPlatformAccessibility(true);
    QAccessible::installUpdateHandler(record);
}

AccessibilityRecorder::~AccessibilityRecorder() {
    QAccessible::installUpdateHandler(nullptr);
    setPlatformAccessibility(false);
    recorded().clear();
}

std::vector<AccessibilityRecorder::Event> AccessibilityRecorder::events(QAccessible::Event type) const {
    std::vector<Event> matching;
    std::copy_if(recorded().begin(), recorded().end(), std::back_inserter(matching),
                 [type](const Event& e) { return e.type == type; });
    return matching;
}

void AccessibilityRecorder::clear() {
    recorded().clear();
}

} // namespace platform::controls::testing
