#pragma once

#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <string>

// Points XDG_DATA_HOME at a fresh folder for the lifetime of the object, so a test registers into a
// registry of its own.
class TempRegistry {
public:
    TempRegistry() {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            mOld = old;
        setenv("XDG_DATA_HOME", mDir.path().toLocal8Bit().constData(), 1);
    }
    ~TempRegistry() {
        if (mOld)
            setenv("XDG_DATA_HOME", mOld->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;

    std::string dataHome() const { return mDir.path().toStdString(); }

private:
    QTemporaryDir mDir;
    std::optional<std::string> mOld;
};
