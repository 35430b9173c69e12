#pragma once

#include "platform/com/tests/environmentvariable.h"

#include <QTemporaryDir>

#include <string>

// Points XDG_DATA_HOME at a fresh folder for the lifetime of the object, so a test registers into a
// registry of its own.
class TempRegistry {
public:
    std::string dataHome() const { return mDir.path().toStdString(); }

private:
    QTemporaryDir mDir;
    EnvironmentVariable mDataHome{"XDG_DATA_HOME", mDir.path().toLocal8Bit().constData()};
};
