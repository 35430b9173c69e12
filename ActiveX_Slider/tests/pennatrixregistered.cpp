// The folder's tests create rangeSlider through the registry: Pennatrix is registered once, in a
// registry of the test's own, before any test runs.
#include "cmake/testenv/testfiles.h"
#include "platform/com/componentloader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testfiles = brellix::testfiles;

namespace {

class PennatrixRegistered : public testing::Environment {
public:
    void SetUp() override {
        qputenv("XDG_DATA_HOME", mRegistryHome.path().toLocal8Bit());
        ASSERT_EQ(platform::com::loadComponent(testfiles::pennatrixComponent).registerServer(),
                  platform::com::HResult::Ok);
    }

private:
    QTemporaryDir mRegistryHome;
};

const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new PennatrixRegistered);

} // namespace
