#include "platform/runtime/errorreport.h"

#include "platform/runtime/runtimeerror.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace platform {
namespace {

UnhandledErrorSink& installedSink() {
    static UnhandledErrorSink sink;
    return sink;
}

// False when no box can be shown, so that the text has to go to stderr instead.
bool showMessageBox(const std::string& text) {
    // A box needs a widget application; before one exists (or in a console tool) stderr alone must do.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    // Without a screen nobody could answer the box, and it would never return.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        return false;
    const QString title = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Brellix")
                                                                        : QCoreApplication::applicationName();
    QMessageBox::critical(nullptr, title, QString::fromStdString(text));
    return true;
}

} // namespace

std::string unhandledErrorText(const std::exception& error) {
    if (const auto* runtimeError = dynamic_cast<const RuntimeError*>(&error))
        return "Run-time error '" + std::to_string(runtimeError->number()) +
               "': " + std::string(errorTitle(runtimeError->kind())) + "\n\n" + runtimeError->what();
    return std::string("Run-time error: ") + error.what();
}

void reportUnhandledError(const std::exception& error) {
    const std::string text = unhandledErrorText(error);
    if (const UnhandledErrorSink& sink = installedSink()) {
        sink(text);
        return;
    }
    // The box is the message; the same text on stderr as well would be said twice.
    if (!showMessageBox(text)) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }
    // _Exit, not exit: the event loop may not be running yet, and static destructors of a half-built
    // window must not run.
    std::fflush(nullptr);
    std::_Exit(1);
}

void runGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        reportUnhandledError(error);
    } catch (...) {
        reportUnhandledError(std::runtime_error("an exception of unknown type left an event handler"));
    }
}

void setUnhandledErrorSink(UnhandledErrorSink sink) {
    installedSink() = std::move(sink);
}

} // namespace platform
