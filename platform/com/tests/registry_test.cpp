/*
 * Runs the registry against real files: entries are stored, looked up, displaced and removed, and
 * failures are checked by error kind and by the text the user would read. The RegistryTest
 * fixtures redirect the data home to a temporary folder first, so a Registry built without a path
 * works there. The unwritable cases put an obstacle in that folder and pass an explicit path
 * instead. The location cases set both environment variables themselves and look just at the path
 * chosen or the refusal, without storing anything.
 */
#include "platform/com/registry.h"
#include "platform/com/tests/environmentvariable.h"
#include "platform/com/tests/errorof.h"
#include "platform/com/tests/tempregistry.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>

using namespace platform::com;
using comtest::errorOf;
using platform::ErrorKind;

namespace {

// The parse results are dereferenced unchecked during static initialization, so these texts must
// stay well-formed. The three ids differ in their first digit alone.
const Guid kClass = *Guid::parse("{0B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}");
const Guid kOtherClass = *Guid::parse("{1B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}");
const Guid kLibrary = *Guid::parse("{2B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}");

// The common starting entry. Tests that need a second class copy it and change the fields that
// matter, so whatever they leave alone, such as the progId, is shared with the first class.
ClassEntry sliderEntry() {
    return {kClass, "Pennatrix.rangeSlider", "/opt/app/Pennatrix.ocx", true, kLibrary, 1, 0, 0x409};
}

class RegistryTest : public testing::Test {
protected:
    // Built before the test body runs, so every Registry made in a body already sees the
    // redirected data home.
    TempRegistry mTemp;
};

TEST_F(RegistryTest, LivesUnderTheDataHome) {
    EXPECT_EQ(Registry::defaultFile(), std::filesystem::path(mTemp.dataHome()) / "brellix" / "registry");
}

TEST_F(RegistryTest, ClassRoundTrip) {
    Registry registry;
    EXPECT_FALSE(registry.findClass(kClass));
    registry.registerClass(sliderEntry());
    // A new Registry object shares no members with the one that registered, so a match here means
    // the entry went through the stored file. The next lookup spells the progId in other letter
    // case and must still find it.
    EXPECT_EQ(Registry().findClass(kClass), sliderEntry());
    EXPECT_EQ(Registry().findClassByProgId("pennatrix.RANGESLIDER"), sliderEntry());
    EXPECT_TRUE(registry.unregisterClass(kClass));
    // The second removal finds nothing and says so by returning false rather than by an error.
    EXPECT_FALSE(registry.unregisterClass(kClass));
    EXPECT_FALSE(registry.findClassByProgId("Pennatrix.rangeSlider"));
}

TEST_F(RegistryTest, TypeLibraryRoundTrip) {
    Registry registry;
    const TypeLibraryEntry entry{kLibrary, "Pennatrix", 1, 2, 0x407, "/opt/app/Pennatrix.ocx"};
    registry.registerTypeLibrary(entry);
    // The class names kLibrary as its type library, which is what makes the last check meaningful:
    // removing the library must not take along a class that refers to it.
    registry.registerClass(sliderEntry());
    EXPECT_EQ(registry.findTypeLibrary(kLibrary), entry);
    EXPECT_TRUE(registry.unregisterTypeLibrary(kLibrary));
    EXPECT_FALSE(registry.findTypeLibrary(kLibrary));
    EXPECT_TRUE(registry.findClass(kClass)) << "the class stays until it is unregistered itself";
}

TEST_F(RegistryTest, ANewClassTakesOverItsProgId) {
    Registry registry;
    registry.registerClass(sliderEntry());
    ClassEntry other = sliderEntry();
    other.clsid = kOtherClass;
    other.file = "/elsewhere/Pennatrix.ocx";
    // Both entries carry the same progId under different class ids. A progId leads to one class,
    // so this call must drop the kClass entry as a whole, not just its name: one class is left,
    // and the old id finds nothing.
    registry.registerClass(other);
    EXPECT_EQ(registry.findClassByProgId("Pennatrix.rangeSlider"), other);
    EXPECT_FALSE(registry.findClass(kClass));
    EXPECT_EQ(registry.classes().size(), 1u);
}

TEST_F(RegistryTest, WritesReplaceTheFileWholeAndLeaveNothingBehind) {
    Registry registry;
    registry.registerClass(sliderEntry());
    struct stat before {};
    ASSERT_EQ(stat(registry.file().c_str(), &before), 0);
    ClassEntry other = sliderEntry();
    other.clsid = kOtherClass;
    // A progId of its own is needed as well as a new id: with the shared one this registration
    // would displace the first, and the count of 2 at the end would fail.
    other.progId = "Pennatrix.other";
    registry.registerClass(other);
    struct stat after {};
    ASSERT_EQ(stat(registry.file().c_str(), &after), 0);
    // Writing into the existing file would keep its inode number. With a rename, a process that
    // has the old file open goes on reading the complete old document.
    EXPECT_NE(before.st_ino, after.st_ino) << "a new file is renamed over the old one";
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(registry.file().parent_path()))
        names.push_back(item.path().filename().string());
    // A directory iterator gives names in no set order, so they are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"registry", "registry.lock"})) << "no temporary file is left";
    EXPECT_EQ(registry.classes().size(), 2u);
}

TEST_F(RegistryTest, ADamagedFileIsReportedByName) {
    Registry registry;
    // Nothing has been registered yet, so the folder must be made here; without it the stream
    // below would fail silently and there would be no damaged file to find.
    std::filesystem::create_directories(registry.file().parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the lookup reads it.
    std::ofstream(registry.file()) << "{ not json";
    EXPECT_THAT(errorOf([&] { registry.findClass(kClass); }, ErrorKind::BadFileFormat),
                testing::HasSubstr(registry.file().string()));
}

struct Unwritable : platform::testing::NamedCase {
    // Makes the obstacle under the data home and gives the registry file to try.
    std::function<std::string(const std::string& home)> prepare;
    const char* reason;
};

// Takes the redirected data home from RegistryTest and adds the obstacle as parameter.
class UnwritableRegistry : public RegistryTest, public testing::WithParamInterface<Unwritable> {};

// Root may write anywhere, so the obstacles here are ones no permission lifts.
TEST_P(UnwritableRegistry, GivesThePathAndTheOperatingSystemsReason) {
    const std::string file = GetParam().prepare(mTemp.dataHome());
    Registry registry(file);
    // Registering and the mere check for writability must refuse alike, so both run against the
    // same obstacle and must give the same kind, path and reason.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { registry.registerClass(sliderEntry()); }, [&] { registry.checkWritable(); }}) {
        const std::string message = errorOf(change, ErrorKind::FileNotFound);
        EXPECT_THAT(message, testing::HasSubstr(file));
        EXPECT_THAT(message, testing::HasSubstr(GetParam().reason));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableRegistry,
                         testing::Values(Unwritable{"fileForFolder",
                                                    [](const std::string& home) {
                                                        // A regular file stands where the registry's own
                                                        // folder would have to be.
                                                        std::ofstream(home + "/blocker") << "";
                                                        return home + "/blocker/registry";
                                                    },
                                                    "/blocker cannot be made: Not a directory"},
                                         Unwritable{"fileForAFolderAbove",
                                                    [](const std::string& home) {
                                                        // Here two levels lie below the blocking file. The
                                                        // message must still name blocker, the element that
                                                        // is in the way, and not the brellix folder beneath
                                                        // it.
                                                        std::ofstream(home + "/blocker") << "";
                                                        return home + "/blocker/brellix/registry";
                                                    },
                                                    "/blocker cannot be made: Not a directory"},
                                         Unwritable{"lockIsAFolder",
                                                    [](const std::string& home) {
                                                        // The folder exists this time, so the failure moves
                                                        // on to the lock: a directory of that name cannot be
                                                        // opened for writing, not even by root.
                                                        std::filesystem::create_directories(
                                                            home + "/brellix/registry.lock");
                                                        return home + "/brellix/registry";
                                                    },
                                                    "registry.lock cannot be opened: Is a directory"}),
                         platform::testing::caseName);

// Each case sets either file or reason and leaves the other null; file decides which branch of the
// test runs.
struct Location : platform::testing::NamedCase {
    const char* dataHome; // nullptr: unset
    const char* home;
    const char* file;   // nullptr: refused
    const char* reason; // part of the refusal
};

class RegistryLocation : public testing::TestWithParam<Location> {
protected:
    // Both variables are set before the body runs, whatever the environment of the test run holds,
    // so a case depends on its own values alone.
    const EnvironmentVariable mDataHome{"XDG_DATA_HOME", GetParam().dataHome};
    const EnvironmentVariable mHome{"HOME", GetParam().home};
};

TEST_P(RegistryLocation, FollowsTheBaseDirectoryRulesAndNeverTheCurrentFolder) {
    // An accepted location ends here, because its reason is null and must not reach the substring
    // matcher below.
    if (GetParam().file) {
        EXPECT_EQ(Registry::defaultFile(), std::filesystem::path(GetParam().file));
        return;
    }
    // The failure is recorded only once the whole message has been built. When defaultFile throws
    // as expected, that never happens and errorOf gets the exception; when it returns, the path it
    // chose appears in the failure.
    const std::string message = errorOf([] { ADD_FAILURE() << "no error, but " << Registry::defaultFile(); },
                                        ErrorKind::FileNotFound);
    EXPECT_THAT(message, testing::HasSubstr("There is no folder for the component registry: "));
    EXPECT_THAT(message, testing::HasSubstr(GetParam().reason));
    EXPECT_THAT(message, testing::HasSubstr("set HOME to your home folder"));
}

// XDG_DATA_HOME counts only as an absolute path: "data" and "." are passed over, and HOME
// "/home/u" gives /home/u/.local/share/brellix/registry. An empty value is treated as unset, so
// the last case, with HOME "", reports "HOME is not set". A relative HOME is refused too, as
// either would make the registry depend on the current folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryLocation,
    testing::Values(
        Location{"dataHome", "/data", "/home/u", "/data/brellix/registry", nullptr},
        Location{"home", nullptr, "/home/u", "/home/u/.local/share/brellix/registry", nullptr},
        Location{"emptyDataHome", "", "/home/u", "/home/u/.local/share/brellix/registry", nullptr},
        Location{"relativeDataHome", "data", "/home/u", "/home/u/.local/share/brellix/registry", nullptr},
        Location{"dotDataHome", ".", "/home/u", "/home/u/.local/share/brellix/registry", nullptr},
        Location{"neither", nullptr, nullptr, nullptr, "XDG_DATA_HOME is not set and HOME is not set"},
        Location{"relativeHome", nullptr, "home/u", nullptr,
                 "XDG_DATA_HOME is not set and HOME (\"home/u\") is not an absolute path"},
        Location{"bothRelative", "data", "", nullptr,
                 "XDG_DATA_HOME (\"data\") is not an absolute path and HOME is not set"}),
    platform::testing::caseName);

} // namespace
