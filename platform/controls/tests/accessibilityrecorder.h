#pragma once

#include <QAccessible>
#include <QPointer>
#include <QVariant>

#include <vector>

namespace platform::controls::testing {

// What assistive technology would be sent, recorded instead. Qt drops accessibility events while no
// screen reader listens, and on the offscreen platform none ever does: while a recorder lives, the
// platform's accessibility is on and every event is recorded here and goes nowhere else.
class AccessibilityRecorder {
public:
    struct Event {
        QAccessible::Event type;
        QPointer<QObject> object;
        QVariant value; // a value change's new value
    };

    AccessibilityRecorder();
    ~AccessibilityRecorder();
    AccessibilityRecorder(const AccessibilityRecorder&) = delete;
    AccessibilityRecorder& operator=(const AccessibilityRecorder&) = delete;

    // The events of one type, in the order they were sent.
    std::vector<Event> events(QAccessible::Event type) const;
    void clear();
};

} // namespace platform::controls::testing
