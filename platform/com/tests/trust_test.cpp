// Component files that someone else could have written are refused before any of their code runs.
// The tests run as root in CI, where permissions stop nobody: the fixtures set the bits and owners
// themselves, so the checks are shown even then.
#include "cmake/testenv/testfiles.h"
#include "platform/com/componentloader.h"
#include "platform/com/tests/errorof.h"
#include "platform/com/tests/tallyids.h"
#include "platform/com/tests/tempregistry.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace testfiles = brellix::testfiles;

using namespace platform::com;
using comtest::errorOf;
using platform::ErrorKind;
using platform::RuntimeError;
using testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

// A user id that owns nothing on the machine.
constexpr uid_t kStranger = 54321;

// A copy of the tally component in <temp>/shared/mine/Comtally.ocx, owned by this user, mode 0755.
class ComponentCopy {
public:
    ComponentCopy() {
        fs::create_directories(file().parent_path());
        fs::copy_file(testfiles::tallyComponent, file());
        for (const fs::path& p : {shared(), mine(), file()})
            chmod(p.c_str(), 0755);
    }
    fs::path shared() const { return fs::path(mDir.path().toStdString()) / "shared"; }
    fs::path mine() const { return shared() / "mine"; }
    fs::path file() const { return mine() / "Comtally.ocx"; }

private:
    QTemporaryDir mDir;
};

struct Unsafe : platform::testing::NamedCase {
    std::function<void(const ComponentCopy&)> spoil;
    bool needsRoot;                                        // chown to another user
    std::function<std::string(const ComponentCopy&)> what; // the part of the message that says what is wrong
};

class UnsafeComponent : public testing::TestWithParam<Unsafe> {};

TEST_P(UnsafeComponent, IsRefusedNamingTheFileAndWhatIsWrong) {
    if (GetParam().needsRoot && geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const ComponentCopy copy;
    GetParam().spoil(copy);
    const std::string message =
        errorOf([&] { loadComponent(copy.file().string()); }, ErrorKind::ClassNotRegistered);
    EXPECT_THAT(message, HasSubstr("The component file " + copy.file().string() + " is not loaded: "));
    EXPECT_THAT(message, HasSubstr(GetParam().what(copy)));
}

const auto chmodOf = [](fs::path (ComponentCopy::*which)() const, mode_t mode) {
    return [which, mode](const ComponentCopy& c) { ASSERT_EQ(chmod((c.*which)().c_str(), mode), 0); };
};
const auto chownOf = [](fs::path (ComponentCopy::*which)() const) {
    return [which](const ComponentCopy& c) { ASSERT_EQ(chown((c.*which)().c_str(), kStranger, -1), 0); };
};
const auto says = [](const char* text) { return [text](const ComponentCopy&) { return std::string(text); }; };

INSTANTIATE_TEST_SUITE_P(
    Cases, UnsafeComponent,
    testing::Values(
        Unsafe{"othersWriteTheFile", chmodOf(&ComponentCopy::file, 0757), false,
               [](const ComponentCopy& c) {
                   return "it can be written by others (mode 0757); run \"chmod go-w " + c.file().string() +
                          "\"";
               }},
        Unsafe{"groupWritesTheFile", chmodOf(&ComponentCopy::file, 0775), false,
               says("it can be written by its group (mode 0775)")},
        Unsafe{"everybodyWritesTheFile", chmodOf(&ComponentCopy::file, 0777), false,
               says("it can be written by its group and others (mode 0777)")},
        Unsafe{"othersWriteItsFolder", chmodOf(&ComponentCopy::mine, 0777), false,
               [](const ComponentCopy& c) {
                   return "its folder " + c.mine().string() +
                          " can be written by its group and others (mode 0777)";
               }},
        // The sticky bit keeps others from replacing what is in a folder above, not in the file's own.
        Unsafe{
            "stickyOwnFolder", chmodOf(&ComponentCopy::mine, 01777), false,
            [](const ComponentCopy& c) { return "its folder " + c.mine().string() + " can be written by"; }},
        Unsafe{"othersWriteAFolderAbove", chmodOf(&ComponentCopy::shared, 0757), false,
               [](const ComponentCopy& c) {
                   return "the folder " + c.shared().string() +
                          " above it can be written by others (mode 0757)";
               }},
        Unsafe{"fileOfAnotherUser", chownOf(&ComponentCopy::file), true,
               says("it belongs to user 54321, not to you")},
        Unsafe{"folderOfAnotherUser", chownOf(&ComponentCopy::mine), true,
               [](const ComponentCopy& c) {
                   return "its folder " + c.mine().string() + " belongs to user 54321";
               }},
        Unsafe{"folderAboveOfAnotherUser", chownOf(&ComponentCopy::shared), true,
               [](const ComponentCopy& c) {
                   return "the folder " + c.shared().string() + " above it belongs to user 54321";
               }}),
    platform::testing::caseName);

TEST(SafeComponent, LoadsFromItsOwnFolderUnderAStickySharedOne) {
    const ComponentCopy copy;
    ASSERT_EQ(chmod(copy.shared().c_str(), 01777), 0);
    EXPECT_EQ(loadComponent(copy.file().string()).path, copy.file().string());
}

TEST(SafeComponent, IsCheckedWhereALinkLeads) {
    const ComponentCopy copy;
    ASSERT_EQ(chmod(copy.file().c_str(), 0777), 0);
    const fs::path link = copy.shared() / "link.ocx";
    fs::create_symlink(copy.file(), link);
    EXPECT_THAT(
        errorOf([&] { loadComponent(link.string()); }, ErrorKind::ClassNotRegistered),
        HasSubstr("The component file " + copy.file().string() + " is not loaded: it can be written"));
}

// What the program says: run-time error 429 for the class, naming the file and the fault.
TEST(SafeComponent, AnUnsafeRegisteredFileMakesTheClassUncreatable) {
    const TempRegistry registry;
    const ComponentCopy copy;
    ASSERT_EQ(chmod(copy.mine().c_str(), 0775), 0);
    ClassEntry entry{tally::kClsid, "Comtally.tally", copy.file().string(), true, tally::kLibId, 1, 0, 0x409};
    Registry().registerClass(entry);
    const std::string message =
        errorOf([] { createInstance<IDispatch>("Comtally.tally"); }, ErrorKind::ClassNotRegistered);
    EXPECT_THAT(message, HasSubstr("Class Comtally.tally could not be created: The component file " +
                                   copy.file().string() + " is not loaded: its folder " +
                                   copy.mine().string() + " can be written by its group (mode 0775)"));
}

// The marker library's static constructor writes a file: it must never run for a file that is no
// component. A copy of its own, so that no earlier load in this process has run it already.
TEST(SafeComponent, NoCodeOfAFileWithoutTheExportsRuns) {
    const QTemporaryDir dir;
    const std::string library = dir.path().toStdString() + "/NoExports.ocx";
    fs::copy_file(testfiles::noExportsLibrary, library);
    const std::string marker = dir.path().toStdString() + "/constructor-ran";
    setenv("BRELLIX_MARKER_FILE", marker.c_str(), 1);
    EXPECT_THAT(
        errorOf([&] { loadComponent(library); }, ErrorKind::BadFileFormat),
        HasSubstr("The file " + library + " is no component file: it lacks the export DllRegisterServer"));
    unsetenv("BRELLIX_MARKER_FILE");
    EXPECT_FALSE(fs::exists(marker)) << "the file's static constructor ran";
}

} // namespace
