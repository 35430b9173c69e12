#include "platform/com/machineregistry.h"
#include "platform/com/tests/environmentvariable.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::com;

namespace {

namespace fs = std::filesystem;

struct LookupCase : platform::testing::NamedCase {
    const char* programFolder;
    const char* dataDirs; // nullptr: unset
    std::vector<fs::path> files;
};

class MachineRegistryTest : public testing::TestWithParam<LookupCase> {};

TEST_P(MachineRegistryTest, ListsTheInstallationsOwnFirstThenTheDataFolders) {
    const EnvironmentVariable dataDirs("XDG_DATA_DIRS", GetParam().dataDirs);
    EXPECT_EQ(machineRegistryFiles(GetParam().programFolder), GetParam().files);
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, MachineRegistryTest,
    testing::Values(LookupCase{"DefaultDataFolders",
                               "/opt/brellix/lib/brellix",
                               nullptr,
                               {"/opt/brellix/share/brellix/registry", "/usr/local/share/brellix/registry",
                                "/usr/share/brellix/registry"}},
                    LookupCase{"EmptyVariableMeansTheDefault",
                               "/opt/brellix/lib/brellix",
                               "",
                               {"/opt/brellix/share/brellix/registry", "/usr/local/share/brellix/registry",
                                "/usr/share/brellix/registry"}},
                    LookupCase{"PackageInstallationIsListedOnce",
                               "/usr/lib/brellix",
                               nullptr,
                               {"/usr/share/brellix/registry", "/usr/local/share/brellix/registry"}},
                    LookupCase{"DataFoldersInTheirOrder",
                               "/home/ann/brellix/lib/brellix",
                               "/srv/b:/srv/a/",
                               {"/home/ann/brellix/share/brellix/registry", "/srv/b/brellix/registry",
                                "/srv/a/brellix/registry"}},
                    LookupCase{"RelativeAndEmptyEntriesAreIgnored",
                               "/opt/brellix/lib/brellix",
                               "share::./here:/srv/a",
                               {"/opt/brellix/share/brellix/registry", "/srv/a/brellix/registry"}},
                    LookupCase{"ProgramFolderUnknown", "", "/srv/a", {"/srv/a/brellix/registry"}},
                    LookupCase{"AFolderNamedTwiceIsListedOnce",
                               "/opt/brellix/lib/brellix",
                               "/srv/a:/srv/a/.:/srv/./a",
                               {"/opt/brellix/share/brellix/registry", "/srv/a/brellix/registry"}}),
    platform::testing::caseName);

TEST(InstallationRegistry, LiesUnderTheShareFolderOfThePrefixOfTheProgramFolder) {
    EXPECT_EQ(installationRegistryFile("/usr/lib/brellix"), fs::path("/usr/share/brellix/registry"));
    EXPECT_EQ(installationRegistryFile("/tmp/stage/opt/x/lib/brellix/"),
              fs::path("/tmp/stage/opt/x/share/brellix/registry"));
}

} // namespace
