/*
 * Pins down which machine-wide registry files a program consults, and in what order. The file of
 * the program's own installation comes first, derived from the program's folder, followed by one
 * for each data folder in XDG_DATA_DIRS. One table checks the whole list, the other the derivation
 * of the installation's file alone. The tests only compare paths and create none of the files they
 * name.
 */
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
    // Compared as a vector, so the order counts as much as the content.
    std::vector<fs::path> files;
};

class MachineRegistryTest : public testing::TestWithParam<LookupCase> {};

TEST_P(MachineRegistryTest, ListsTheInstallationsOwnFirstThenTheDataFolders) {
    // A named object and not a temporary, so that it lives until the lookup on the next line is
    // done.
    const EnvironmentVariable dataDirs("XDG_DATA_DIRS", GetParam().dataDirs);
    EXPECT_EQ(machineRegistryFiles(GetParam().programFolder), GetParam().files);
}

// A repeated path keeps its first place: /usr/lib/brellix yields /usr/share/brellix/registry, and
// the default data folder /usr/share would yield it again, so just /usr/local/share follows. Paths
// are normalised before they are compared, which makes /srv/a, /srv/a/. and /srv/./a one folder.
// The text "share::./here:/srv/a" splits into four entries, of which only the last is absolute and
// counts.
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
                    LookupCase{
                        "ABuildTreeIsAnInstallationOfItsOwn",
                        "/home/ann/src/brellix/build/bin",
                        "/srv/a",
                        {"/home/ann/src/brellix/build/share/brellix/registry", "/srv/a/brellix/registry"}},
                    LookupCase{"AFolderOfNoInstallationHasNoRegistryOfItsOwn",
                               "/tmp/copied-program",
                               "/srv/a",
                               {"/srv/a/brellix/registry"}},
                    LookupCase{"AFolderNamedTwiceIsListedOnce",
                               "/opt/brellix/lib/brellix",
                               "/srv/a:/srv/a/.:/srv/./a",
                               {"/opt/brellix/share/brellix/registry", "/srv/a/brellix/registry"}}),
    platform::testing::caseName);

struct InstallationCase : platform::testing::NamedCase {
    const char* programFolder;
    const char* registry; // empty: the folder belongs to no installation
};

class InstallationRegistryTest : public testing::TestWithParam<InstallationCase> {};

TEST_P(InstallationRegistryTest, LiesUnderTheShareFolderOfTheInstallation) {
    // An empty text becomes an empty path, the result for a folder that belongs to no
    // installation.
    EXPECT_EQ(installationRegistryFile(GetParam().programFolder), fs::path(GetParam().registry));
}

// Two layouts count: a folder ending in lib/brellix and one ending in bin. That tail is replaced
// by share/brellix/registry, so /src/b/build/bin gives /src/b/build/share/brellix/registry, and a
// trailing slash changes nothing. /opt/brellix has the right last name but no lib above it, so it
// gives an empty path, and so does the root, which has no parent to go up to.
INSTANTIATE_TEST_SUITE_P(
    Folders, InstallationRegistryTest,
    testing::Values(InstallationCase{"Package", "/usr/lib/brellix", "/usr/share/brellix/registry"},
                    InstallationCase{"StagedWithATrailingSlash", "/tmp/stage/opt/x/lib/brellix/",
                                     "/tmp/stage/opt/x/share/brellix/registry"},
                    InstallationCase{"BuildTree", "/src/b/build/bin", "/src/b/build/share/brellix/registry"},
                    InstallationCase{"AnyOtherFolder", "/tmp/x", ""},
                    InstallationCase{"AProgramFolderNamedLikeTheProgram", "/opt/brellix", ""},
                    InstallationCase{"TheRootItself", "/", ""},
                    InstallationCase{"OnlyTheTailOfTheLayout", "/tmp/brellix", ""}),
    platform::testing::caseName);

} // namespace
