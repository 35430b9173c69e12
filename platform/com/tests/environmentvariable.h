#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets an environment variable, or unsets it for nullptr, for the lifetime of the object, and puts
// back what it was before: a test changes the environment without leaking into the tests after it.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value)
        : mName(name) {
        if (const char* old = std::getenv(name))
            mOld = old;
        set(value);
    }
    ~EnvironmentVariable() { set(mOld ? mOld->c_str() : nullptr); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    void set(const char* value) const {
        if (value)
            setenv(mName.c_str(), value, 1);
        else
            unsetenv(mName.c_str());
    }

    std::string mName;
    std::optional<std::string> mOld;
};
