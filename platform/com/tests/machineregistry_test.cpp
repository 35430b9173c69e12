#include "platform/com/machineregistry.h"
#include "platform/runtime/tests/namedcase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace platform::com;

namespace {

namespace fs = std::filesystem;

// Sets XDG_DATA_DIRS (or unsets it for nullopt) for the lifetime of the object.
class DataDirs {
public:
    explicit DataDirs(const std::optional<std::string>& value) {
        if (const char* old = std::getenv("XDG_DATA_DIRS"))
            mOld = old;
        if (value)
            setenv("XDG_DATA_DIRS", value->c_str(), 1);
        else
            unsetenv("XDG_DATA_DIRS");
    }
    ~DataDirs() {
        if (mOld)
            setenv("XDG_DATA_DIRS", mOld->c_str(), 1);
        else
            unsetenv("XDG_DATA_DIRS");
    }
    DataDirs(const DataDirs&) = delete;
    DataDirs& operator=(const DataDirs&) = delete;

private:
    std::optional<std::string> mOld;
};

struct LookupCase : platform::testing::NamedCase {
    const char* programFolder;
    std::optional<std::string> dataDirs;
    std::vector<fs::path> files;
};

class MachineRegistryTest : public testing::TestWithParam<LookupCase> {};

TEST_P(MachineRegistryTest, ListsTheInstallationsOwnFirstThenTheDataFolders) {
    const DataDirs dataDirs(GetParam().dataDirs);
    EXPECT_EQ(machineRegistryFiles(GetParam().programFolder), GetParam().files);
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, MachineRegistryTest,
    testing::Values(LookupCase{"DefaultDataFolders",
                               "/opt/brellix/lib/brellix",
                               std::nullopt,
                               {"/opt/brellix/share/brellix/registry", "/usr/local/share/brellix/registry",
                                "/usr/share/brellix/registry"}},
                    LookupCase{"EmptyVariableMeansTheDefault",
                               "/opt/brellix/lib/brellix",
                               "",
                               {"/opt/brellix/share/brellix/registry", "/usr/local/share/brellix/registry",
                                "/usr/share/brellix/registry"}},
                    LookupCase{"PackageInstallationIsListedOnce",
                               "/usr/lib/brellix",
                               std::nullopt,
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
