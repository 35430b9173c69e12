#pragma once

#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <string>

// One row of the tables that check how a control array or a site array refuses a bad index: what is
// done to which element, the error that follows and the text its message must hold.
struct SubscriptCase : platform::testing::NamedCase {
    enum class Action { Read, Unload, Load };
    Action action;
    int index;
    platform::ErrorKind kind;
    const char* named;
};

using Action = SubscriptCase::Action;
inline constexpr auto kSubscript = platform::ErrorKind::SubscriptOutOfRange;
inline constexpr auto kInvalid = platform::ErrorKind::InvalidProcedureCall;

template <typename Array> void expectSubscriptError(Array& array, const SubscriptCase& c) {
    try {
        switch (c.action) {
        case SubscriptCase::Action::Read:
            array(c.index);
            break;
        case SubscriptCase::Action::Unload:
            array.unload(c.index);
            break;
        case SubscriptCase::Action::Load:
            array.load(c.index);
            break;
        }
        ADD_FAILURE() << "no error";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(platform::errorNumber(error.kind()), platform::errorNumber(c.kind)) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
    }
}
