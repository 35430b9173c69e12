/*
 * Checks what happens to an exception that leaves a handler run by runGuarded, and to an error
 * reported with no sink set. The fixture installs a sink that collects the reports in mReported,
 * and its tests compare that list after each run.
 */
#include "platform/runtime/errorreport.h"
#include "platform/runtime/runtimeerror.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using platform::ErrorKind;
using platform::RuntimeError;

namespace {

class RunGuarded : public testing::Test {
protected:
    void SetUp() override {
        platform::setUnhandledErrorSink([this](const std::string& text) { mReported.push_back(text); });
    }
    // The sink holds this fixture's address, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { platform::setUnhandledErrorSink(nullptr); }

    std::vector<std::string> mReported;
};

TEST_F(RunGuarded, RoutesRuntimeErrorToSink) {
    bool after = false;
    platform::runGuarded(
        [] { throw RuntimeError(ErrorKind::Overflow, "the value 32768 does not fit Integer"); });
    // Reached only if runGuarded returns normally instead of letting the exception through.
    after = true;
    ASSERT_EQ(mReported.size(), 1u);
    EXPECT_EQ(mReported[0], "Run-time error '6': Overflow\n\nthe value 32768 does not fit Integer");
    EXPECT_TRUE(after);
}

TEST_F(RunGuarded, RoutesOtherExceptionsToSink) {
    platform::runGuarded([] { throw std::logic_error("broken invariant"); });
    // An int is not a std::exception and has no what(), so the report can only say that the type
    // is unknown.
    platform::runGuarded([] { throw 42; });
    ASSERT_EQ(mReported.size(), 2u);
    EXPECT_NE(mReported[0].find("broken invariant"), std::string::npos);
    EXPECT_NE(mReported[1].find("unknown type"), std::string::npos);
}

TEST_F(RunGuarded, QuietHandlerReportsNothing) {
    int calls = 0;
    platform::runGuarded([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(mReported.empty());
}

TEST(ReportUnhandledError, WithoutSinkPrintsAndExitsWithStatusOne) {
    // This style starts the test program afresh for the child instead of only forking it, which
    // matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit happens in a child process, and the last argument is a pattern searched for in its
    // standard error. Being a plain TEST, it runs without the fixture's sink.
    EXPECT_EXIT(
        platform::reportUnhandledError(RuntimeError(ErrorKind::FileNotFound, "housedata.mdb is missing")),
        testing::ExitedWithCode(1), "Run-time error '53': File not found\n\nhousedata.mdb is missing");
}

} // namespace
