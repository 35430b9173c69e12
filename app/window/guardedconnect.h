#pragma once

#include "platform/runtime/errorreport.h"

#include <QObject>

#include <utility>

namespace brellix {

// Connects an event of a control to its handler; a run-time error the handler lets escape goes to
// the one place that reports it instead of unwinding through the event loop.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection onEvent(Sender* sender, Signal signal, Handler handler) {
    return QObject::connect(sender, signal, sender, [handler = std::move(handler)](auto&&... args) {
        platform::runGuarded([&] { handler(args...); });
    });
}

} // namespace brellix
