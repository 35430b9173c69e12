#pragma once

#include "platform/runtime/runtimeerror.h"

#include <gtest/gtest.h>

#include <string>

namespace comtest {

// The message of the RuntimeError that f throws; fails the test when it throws none or another kind.
template <class F> std::string errorOf(F f, platform::ErrorKind kind) {
    try {
        f();
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.kind(), kind) << e.what();
        return e.what();
    }
    ADD_FAILURE() << "no error";
    return {};
}

} // namespace comtest
