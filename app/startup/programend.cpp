#include "app/startup/programend.h"

#include <QApplication>

#include <cstdlib>

namespace brellix {

namespace {

std::function<void()>& installedEnd() {
    static std::function<void()> end;
    return end;
}

} // namespace

void endProgram() {
    if (installedEnd()) {
        installedEnd()();
        return;
    }
    // Nothing is saved, so nothing is lost by ending here; the operating system discards the rest.
    std::fflush(nullptr);
    std::_Exit(0);
}

void setProgramEnd(std::function<void()> end) {
    installedEnd() = std::move(end);
}

} // namespace brellix
