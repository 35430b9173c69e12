/*
 * Runs the registration tool as a child process and checks its exit code, its two output streams
 * and the registry file it leaves behind. A fixture gives each test a fresh temporary folder that
 * stands in for the user's data folder, and the tests read the result back through Registry in
 * their own process. The fixture for --system adds a second temporary folder, used as DESTDIR or
 * as the root of an installation in place. Tests that need several runs at once, or an unusual
 * environment, start QProcess themselves instead of calling the shared helper.
 */
#include "brellixversion.h"
#include "cmake/testenv/testfiles.h"
#include "platform/com/registry.h"
#include "platform/runtime/tests/namedcase.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace testfiles = brellix::testfiles;

using platform::com::Guid;
using platform::com::Registry;
using testing::HasSubstr;

namespace {

// The class the tests look up after registering tallyComponent. The result of parse is
// dereferenced during static initialisation, so the text must stay a well-formed GUID.
const Guid kTallyClass = *Guid::parse("{68C71D18-F1C0-42A2-A829-2C77A44D5889}");

// What one finished run left behind. Tests that expect success print err when the exit code is
// wrong, so the tool's own words explain the failure.
struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the tool against a registry under dataHome, staging into destdir when it is given.
Outcome regsvr(const QString& dataHome, const QStringList& arguments, const QString& destdir = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", dataHome);
    // A DESTDIR inherited from the surrounding build would turn a plain run into a staged one, so
    // it is dropped first and set again only for a caller that passes a folder.
    environment.remove("DESTDIR");
    if (!destdir.isEmpty())
        environment.insert("DESTDIR", destdir);
    process.setProcessEnvironment(environment);
    process.start(testfiles::regsvrTool, arguments);
    // -1 waits without a limit. QProcess would otherwise stop waiting after 30 seconds, and the
    // run against a held lock alone takes about 10. A tool that cannot be started makes the wait
    // return false, which fails the test here.
    EXPECT_TRUE(process.waitForFinished(-1));
    // QProcess buffers both streams while the tool runs, so they can be read whole after it has
    // ended.
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

class RegsvrTest : public testing::Test {
protected:
    // Makes a new Registry at each call, so a check after a run does not lean on an object built
    // before that run. The path is the one the tool derives from XDG_DATA_HOME.
    Registry registry() const { return Registry(mHome.path().toStdString() + "/brellix/registry"); }

    // GoogleTest builds a new fixture for each test and QTemporaryDir deletes its folder when
    // destroyed, so each test begins without a registry.
    QTemporaryDir mHome;
};

TEST_F(RegsvrTest, RegistersAndUnregistersAndSaysSo) {
    const Outcome registered = regsvr(mHome.path(), {testfiles::tallyComponent});
    EXPECT_EQ(registered.exitCode, 0) << registered.err;
    EXPECT_EQ(registered.out,
              "Registered Comtally.tally from " + std::string(testfiles::tallyComponent) + "\n");
    // An ASSERT, because the next line dereferences the same lookup.
    ASSERT_TRUE(registry().findClass(kTallyClass));
    EXPECT_EQ(registry().findClass(kTallyClass)->file, testfiles::tallyComponent);

    const Outcome unregistered = regsvr(mHome.path(), {"-u", testfiles::tallyComponent});
    EXPECT_EQ(unregistered.exitCode, 0) << unregistered.err;
    EXPECT_EQ(unregistered.out,
              "Unregistered Comtally.tally of " + std::string(testfiles::tallyComponent) + "\n");
    EXPECT_FALSE(registry().findClass(kTallyClass));
    // Registering also records a type library, so a clean removal has to take that entry away
    // along with the class.
    EXPECT_TRUE(registry().typeLibraries().empty());
}

// One command line the tool must refuse. The message is a part of the expected error text, not all
// of it, and is a std::string because some cases build it from a component's path.
struct Failure : platform::testing::NamedCase {
    QStringList arguments;
    int exitCode;
    std::string message;
};

class RegsvrFailure : public RegsvrTest, public testing::WithParamInterface<Failure> {};

// "@text" stands for a text file named like a component.
TEST_P(RegsvrFailure, ExitsNonZeroWithAClearMessage) {
    // Written for each case, used only by those that say "@text". The component-like name ensures
    // that the refusal comes from the content and not from the file's extension.
    const QString textFile = mHome.path() + "/Fake.ocx";
    // The unnamed stream is flushed and closed at the end of this statement, so the text is on
    // disk before the tool starts.
    std::ofstream(textFile.toStdString()) << "not a shared object\n";
    // A copy, since GetParam() is const and replaceInStrings changes the list in place.
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings("@text", textFile);
    const Outcome outcome = regsvr(mHome.path(), arguments);
    EXPECT_EQ(outcome.exitCode, GetParam().exitCode);
    EXPECT_THAT(outcome.err, HasSubstr(GetParam().message));
    EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    // Several cases name a valid component along with a bad option, so this also proves that the
    // tool registers nothing before it has accepted the whole command line.
    EXPECT_TRUE(registry().classes().empty());
}

// Exit code 2 goes with a command line that does not fit the usage, and 1 with a well-formed
// request that could not be carried out. "neverRegistered" relies on the fresh registry of the
// fixture, and its text stops at "(registry " because the path that follows differs from run to
// run.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegsvrFailure,
    testing::Values(
        Failure{"missing",
                {"/nonexistent/Pennatrix.ocx"},
                1,
                "The component file /nonexistent/Pennatrix.ocx does not exist"},
        Failure{"noComponent", {testfiles::noExportsLibrary}, 1, "lacks the export DllRegisterServer"},
        Failure{"notLoadable", {"@text"}, 1, "Fake.ocx cannot be loaded"},
        Failure{"noFile", {}, 2, "usage: brellix-regsvr [--system] [-u] FILE"},
        Failure{"badOption", {"-x", testfiles::tallyComponent}, 2, "usage:"},
        Failure{"tooMany",
                {"-u", testfiles::tallyComponent, testfiles::tallyComponent},
                2,
                "usage: brellix-regsvr [--system] [-u] FILE"},
        Failure{"systemTwice", {"--system", "--system", testfiles::tallyComponent}, 2, "usage:"},
        Failure{"neverRegistered",
                {"-u", testfiles::tallyComponent},
                1,
                "no class of " + std::string(testfiles::tallyComponent) + " is registered (registry "},
        Failure{"systemMissing",
                {"--system", "/nonexistent/lib/brellix/Pennatrix.ocx"},
                1,
                "The component file /nonexistent/lib/brellix/Pennatrix.ocx does not exist"}),
    platform::testing::caseName);

TEST_F(RegsvrTest, UnregisteringTwiceSaysTheSecondTimeThatNothingIsRegistered) {
    // The third run proves something only if the first two succeeded, hence ASSERT for both.
    ASSERT_EQ(regsvr(mHome.path(), {testfiles::tallyComponent}).exitCode, 0);
    ASSERT_EQ(regsvr(mHome.path(), {"-u", testfiles::tallyComponent}).exitCode, 0);
    const Outcome again = regsvr(mHome.path(), {"-u", testfiles::tallyComponent});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_THAT(again.err, HasSubstr("nothing to unregister"));
    EXPECT_TRUE(again.out.empty()) << again.out;
}

// A request for information and the first line it must print, with the newline included.
struct Answer : platform::testing::NamedCase {
    const char* argument;
    const char* firstLine;
};

class RegsvrAnswer : public RegsvrTest, public testing::WithParamInterface<Answer> {};

TEST_P(RegsvrAnswer, GoesToStandardOutputWithStatusZero) {
    const Outcome outcome = regsvr(mHome.path(), {GetParam().argument});
    EXPECT_EQ(outcome.exitCode, 0);
    // The + 1 keeps the newline. Output without one makes find return npos, npos + 1 wraps to 0,
    // and the empty string that results fails the comparison.
    EXPECT_EQ(outcome.out.substr(0, outcome.out.find('\n') + 1), GetParam().firstLine);
    EXPECT_TRUE(outcome.err.empty()) << outcome.err;
}

// BRELLIX_VERSION is joined to its neighbours as a string literal at compile time, so the expected
// version follows the header and needs no change here.
INSTANTIATE_TEST_SUITE_P(
    Options, RegsvrAnswer,
    testing::Values(Answer{"help", "--help", "Usage: brellix-regsvr [--system] [-u] FILE\n"},
                    Answer{"version", "--version", "brellix-regsvr (Brellix) " BRELLIX_VERSION "\n"}),
    platform::testing::caseName);

TEST_F(RegsvrTest, ARegistryThatCannotBeWrittenIsReportedInWords) {
    // A plain file where the registry's folder belongs.
    std::ofstream(mHome.path().toStdString() + "/brellix") << "";
    const Outcome outcome = regsvr(mHome.path(), {testfiles::tallyComponent});
    EXPECT_EQ(outcome.exitCode, 1);
    // Compared as a whole, so that extra lines or a changed word are noticed too. "Not a
    // directory" is the system's own text for ENOTDIR.
    EXPECT_EQ(outcome.err, "brellix-regsvr: Cannot write the component registry " +
                               mHome.path().toStdString() + "/brellix/registry: its folder " +
                               mHome.path().toStdString() + "/brellix cannot be made: Not a directory\n");
}

TEST_F(RegsvrTest, ADamagedRegistryIsNamedWithHowToMendIt) {
    // An ofstream does not create folders, so without this the damaged file would silently not be
    // written.
    std::filesystem::create_directories(mHome.path().toStdString() + "/brellix");
    std::ofstream(mHome.path().toStdString() + "/brellix/registry") << "{ damaged";
    const Outcome outcome = regsvr(mHome.path(), {testfiles::tallyComponent});
    EXPECT_EQ(outcome.exitCode, 1);
    // The expected text stops at the opening parenthesis, which leaves the detail about the damage
    // free to change.
    EXPECT_THAT(outcome.err, HasSubstr("The component registry " + mHome.path().toStdString() +
                                       "/brellix/registry is damaged ("));
    EXPECT_THAT(outcome.err, HasSubstr("delete it and register the components again"));
}

// Another process holds the lock for the whole run: the tool says so, then gives up.
TEST_F(RegsvrTest, ALockHeldByAnotherProcessIsReportedAndGivenUp) {
    const std::string lockFile = mHome.path().toStdString() + "/brellix/registry.lock";
    std::filesystem::create_directories(mHome.path().toStdString() + "/brellix");
    // O_CLOEXEC keeps the descriptor out of the child. The tool has to open the lock file itself,
    // and flock then treats that as a separate holder.
    const int held = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    // The test process plays the other process. An flock lock lasts until its descriptor is
    // closed, so it covers the whole run below.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Returns only after the tool has given up, so this test takes about ten seconds. Closing the
    // descriptor any earlier would let the registration succeed.
    const Outcome outcome = regsvr(mHome.path(), {testfiles::tallyComponent});
    ::close(held);
    EXPECT_EQ(outcome.exitCode, 1);
    // The notice that the tool is waiting, expected in addition to the final error checked next.
    EXPECT_THAT(outcome.err, HasSubstr("brellix-regsvr: waiting for the registry's lock file " + lockFile +
                                       ", held by another process\n"));
    EXPECT_THAT(outcome.err,
                HasSubstr("its lock file " + lockFile + " has been held by another process for 10 seconds"));
    EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    // Deleting the file would break the locking: a process already waiting would get its lock on
    // the deleted file while a newcomer locks a new file of the same name, and both would go on to
    // write.
    EXPECT_TRUE(std::filesystem::exists(lockFile)) << "the lock file others wait on is removed";
}

// With no usable base folder the tool refuses, and writes nothing where it was started.
TEST_F(RegsvrTest, WithoutHomeOrDataHomeRefusesAndLeavesTheCurrentFolderAlone) {
    // Started by hand, because regsvr() sets XDG_DATA_HOME to an absolute folder and leaves HOME
    // alone.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("HOME");
    // A relative path is not accepted as a base folder. With HOME gone as well, the tool has
    // nothing left to fall back on.
    environment.insert("XDG_DATA_HOME", "relative/data");
    process.setProcessEnvironment(environment);
    // If the tool did use the relative path, "relative/data" would appear in this empty folder,
    // where the last check finds it.
    process.setWorkingDirectory(mHome.path());
    process.start(testfiles::regsvrTool, {testfiles::tallyComponent});
    ASSERT_TRUE(process.waitForFinished(-1));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_THAT(
        process.readAllStandardError().toStdString(),
        HasSubstr("There is no folder for the component registry: XDG_DATA_HOME (\"relative/data\") is not "
                  "an absolute path and HOME is not set; set HOME to your home folder"));
    // Hidden is needed so that a dot file counts as well; "." and ".." are left out because they
    // exist in an empty folder too.
    EXPECT_TRUE(QDir(mHome.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// Registrations started at the same moment into one registry: none may be lost, round after round.
TEST_F(RegsvrTest, ConcurrentRegistrationsAreAllKept) {
    // The environment that runs the tests must set BRELLIX_APP_DIR to the folder holding the two
    // further components.
    const std::string appDir = std::getenv("BRELLIX_APP_DIR");
    const QStringList files = {testfiles::tallyComponent, QString::fromStdString(appDir + "/Pennatrix.ocx"),
                               QString::fromStdString(appDir + "/Tallowmark.ocx")};
    // Whether two writers collide depends on timing, so one good round proves little.
    for (int round = 0; round < 16; ++round) {
        // A new home for each round, since entries from an earlier round would hide a lost one. It
        // is declared before the processes, so they are destroyed first and their folder is
        // removed after them.
        const QTemporaryDir home;
        // QProcess can be neither copied nor moved, so the vector holds pointers.
        std::vector<std::unique_ptr<QProcess>> runs;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", home.path());
        // Start all runs before waiting for the first; waiting inside this loop would run them one
        // after another and test nothing.
        for (const QString& file : files) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->setProcessEnvironment(environment);
            runs.back()->start(testfiles::regsvrTool, {file});
        }
        for (const auto& run : runs) {
            ASSERT_TRUE(run->waitForFinished(-1));
            EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
        }
        const Registry registry(home.path().toStdString() + "/brellix/registry");
        // Each of the three files is expected to add one class and one type library. If one run
        // overwrote another's result, a count would be 2 although all three exit codes were 0.
        EXPECT_EQ(registry.classes().size(), 3u) << "round " << round;
        EXPECT_EQ(registry.typeLibraries().size(), 3u) << "round " << round;
    }
}

// An installation under a prefix of the test's own, staged under DESTDIR or in place.
class RegsvrSystemTest : public RegsvrTest {
protected:
    // The path the component has once installed. In a staged test the file itself lies at the
    // stage folder followed by this path.
    static constexpr const char* kInstalled = "/opt/brellix/lib/brellix/Comtally.ocx";

    // The component in an installation's program folder, which holds the program.
    void stage(const std::filesystem::path& file) const {
        // copy_file does not create folders, so the parent has to exist first.
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(testfiles::tallyComponent, file);
        // The tool accepts a folder as an installation's program folder only if it holds a file
        // named brellix; the content does not matter to these tests.
        std::ofstream(file.parent_path() / "brellix") << "the program";
    }
    QString stagePath() const { return mStage.path(); }
    // Joined as strings on purpose. The paths passed in begin with a slash, and appending an
    // absolute path with the / operator would replace the stage folder instead of extending it.
    std::filesystem::path staged(const char* path) const { return mStage.path().toStdString() + path; }

    QTemporaryDir mStage;
};

TEST_F(RegsvrSystemTest, StagedRegistrationRecordsThePathAfterInstallation) {
    stage(staged(kInstalled));
    // The registry belongs to the same prefix as the component: from lib/brellix two levels up,
    // then down into share/brellix.
    const std::filesystem::path registryFile = staged("/opt/brellix/share/brellix/registry");

    // The tool is given the installed path, and DESTDIR tells it where that path lies for now.
    const Outcome registered = regsvr(mHome.path(), {"--system", kInstalled}, stagePath());
    EXPECT_EQ(registered.exitCode, 0) << registered.err;
    // The component is named by its installed path, the registry by the place where it was really
    // written, inside the stage.
    EXPECT_EQ(registered.out, "Registered Comtally.tally from " + std::string(kInstalled) +
                                  " in the machine-wide registry " + registryFile.string() + "\n");
    const auto entry = Registry(registryFile).findClass(kTallyClass);
    ASSERT_TRUE(entry);
    // From /opt/brellix/share/brellix, two steps up lead to /opt/brellix, and
    // lib/brellix/Comtally.ocx goes on from there. No stage folder appears in the entry, so it
    // still holds once the tree has been moved to its final place.
    EXPECT_EQ(entry->file, "../../lib/brellix/Comtally.ocx") << "recorded relative to the registry";
    EXPECT_EQ(Registry(registryFile).typeLibraries().at(0).file, "../../lib/brellix/Comtally.ocx");
    // The same entry resolved against the registry's present location, which gives the file in the
    // stage.
    EXPECT_EQ(Registry(registryFile, Registry::Paths::RelativeToItself).findClass(kTallyClass)->file,
              staged(kInstalled).string());
    EXPECT_TRUE(registry().classes().empty()) << "the per-user registry is not touched";
    using std::filesystem::perms;
    // A machine-wide registry must be readable by users other than the one who installed it, and
    // writable by its owner alone.
    EXPECT_EQ(std::filesystem::status(registryFile).permissions() & perms::all, perms(0644));
    // share/brellix and share were both made by the tool, since stage() creates only the lib side.
    // Other users need to pass through both to reach the registry.
    for (const std::filesystem::path& made :
         {registryFile.parent_path(), registryFile.parent_path().parent_path()})
        EXPECT_EQ(std::filesystem::status(made).permissions() & perms::all, perms(0755)) << made;
    std::vector<std::string> left;
    for (const auto& item : std::filesystem::directory_iterator(registryFile.parent_path()))
        left.push_back(item.path().filename().string());
    // directory_iterator gives entries in no defined order, so they are sorted before the
    // comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"registry", "registry.lock"}))
        << "no temporary file is left, and the lock others may wait on stays";

    const Outcome unregistered = regsvr(mHome.path(), {"--system", "-u", kInstalled}, stagePath());
    EXPECT_EQ(unregistered.exitCode, 0) << unregistered.err;
    EXPECT_FALSE(Registry(registryFile).findClass(kTallyClass));
    EXPECT_TRUE(Registry(registryFile).typeLibraries().empty());

    // The registry file is still there but has no entry for the component, which must be an error
    // as in the per-user case.
    const Outcome again = regsvr(mHome.path(), {"--system", "-u", kInstalled}, stagePath());
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_THAT(again.err, HasSubstr("no class of " + std::string(kInstalled) + " is registered (registry " +
                                     registryFile.string() + "), so there is nothing to unregister"));
}

TEST_F(RegsvrSystemTest, InPlaceRegistrationWritesTheRegistryOfTheFilesInstallation) {
    const std::filesystem::path file = staged("/usr/lib/brellix/Comtally.ocx");
    stage(file);
    // No DESTDIR here, so the path passed is the file's real one and its own prefix, the usr
    // folder inside the stage, decides which registry is written.
    const Outcome outcome = regsvr(mHome.path(), {"--system", QString::fromStdString(file.string())});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    const auto entry = Registry(staged("/usr/share/brellix/registry"), Registry::Paths::RelativeToItself)
                           .findClass(kTallyClass);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->file, file.string());
}

// A folder that must not pass for an installation. withProgram says whether the brellix file is
// put there, and reason is the part of the message that tells the cases apart.
struct Outside : platform::testing::NamedCase {
    const char* folder; // under the test's own folder
    bool withProgram;
    const char* reason;
};

class RegsvrOutsideAnInstallation : public RegsvrSystemTest, public testing::WithParamInterface<Outside> {};

// Nothing may be written into a folder that merely lies two levels above the file.
TEST_P(RegsvrOutsideAnInstallation, IsRefusedAndWritesNothing) {
    const std::filesystem::path file = staged(GetParam().folder) / "Comtally.ocx";
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::copy_file(testfiles::tallyComponent, file);
    if (GetParam().withProgram)
        std::ofstream(file.parent_path() / "brellix") << "the program";
    const Outcome outcome = regsvr(mHome.path(), {"--system", QString::fromStdString(file.string())});
    EXPECT_EQ(outcome.exitCode, 1);
    // This wording is common to the cases; the reason that follows the colon is checked
    // separately.
    EXPECT_THAT(outcome.err,
                HasSubstr("--system registers the components of an installation only, and the folder " +
                          file.parent_path().string() + " of " + file.string() + " is none: "));
    EXPECT_THAT(outcome.err, HasSubstr(GetParam().reason));
    EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    // The names of all files and folders now under the stage, to be compared with those the test
    // made itself.
    std::vector<std::string> everything;
    for (const auto& item : std::filesystem::recursive_directory_iterator(stagePath().toStdString()))
        everything.push_back(item.path().filename().string());
    std::sort(everything.begin(), everything.end());
    std::vector<std::string> made = {"Comtally.ocx"};
    // Collects the folder names from the inside out. For "/opt/x/lib/brellix" these are brellix,
    // lib, x and opt, and the loop ends when the parent is "/".
    for (std::filesystem::path folder = GetParam().folder; folder != "/"; folder = folder.parent_path())
        made.push_back(folder.filename().string());
    if (GetParam().withProgram)
        made.push_back("brellix");
    std::sort(made.begin(), made.end());
    // Both lists are sorted and keep duplicates, so a stray share folder, registry or lock file
    // makes them differ.
    EXPECT_EQ(everything, made) << "something was written beside the file";
}

// Each case breaks one condition only: the first has the program in a folder of the wrong layout,
// the second has the right layout without the program.
INSTANTIATE_TEST_SUITE_P(Folders, RegsvrOutsideAnInstallation,
                         testing::Values(Outside{"AnyFolder", "/downloads/new", true,
                                                 "it is neither an installation's program folder"},
                                         Outside{"ALayoutWithoutTheProgram", "/opt/x/lib/brellix", false,
                                                 "it holds no program brellix"}),
                         platform::testing::caseName);

// --system runs started at the same moment into one installation: none may be lost.
TEST_F(RegsvrSystemTest, ConcurrentRegistrationsAreAllKept) {
    const std::string appDir = std::getenv("BRELLIX_APP_DIR");
    // One installation serves all the rounds, so the components are copied only once.
    const std::filesystem::path folder = staged("/opt/b/lib/brellix");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "brellix") << "the program";
    QStringList files;
    for (const std::filesystem::path& file :
         {std::filesystem::path(testfiles::tallyComponent), std::filesystem::path(appDir) / "Pennatrix.ocx",
          std::filesystem::path(appDir) / "Tallowmark.ocx"}) {
        std::filesystem::copy_file(file, folder / file.filename());
        files << QString::fromStdString((folder / file.filename()).string());
    }
    const std::filesystem::path registryFile = staged("/opt/b/share/brellix/registry");
    for (int round = 0; round < 8; ++round) {
        // Forgets the previous round's entries. In the first round there is no file yet, which
        // remove reports by returning false and not as an error. The lock file is left in place.
        std::filesystem::remove(registryFile);
        std::vector<std::unique_ptr<QProcess>> runs;
        for (const QString& file : files) {
            runs.push_back(std::make_unique<QProcess>());
            // As in the per-user test, all runs are under way before the first wait, so they
            // compete for the same registry.
            runs.back()->start(testfiles::regsvrTool, {"--system", file});
        }
        for (const auto& run : runs) {
            ASSERT_TRUE(run->waitForFinished(-1));
            EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
        }
        EXPECT_EQ(Registry(registryFile).classes().size(), 3u) << "round " << round;
        EXPECT_EQ(Registry(registryFile).typeLibraries().size(), 3u) << "round " << round;
    }
}

TEST_F(RegsvrSystemTest, AStagedFileMustBeNamedByItsInstalledPath) {
    stage(staged(kInstalled));
    // A relative path cannot say where the file will be after installation, so it is refused
    // although the component itself is staged correctly.
    const Outcome outcome = regsvr(mHome.path(), {"--system", "lib/brellix/Comtally.ocx"}, stagePath());
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_THAT(outcome.err, HasSubstr("with DESTDIR set, FILE must be the absolute path"));
    // stage() makes no share folder, so its absence shows that the tool refused before it prepared
    // a registry.
    EXPECT_FALSE(std::filesystem::exists(staged("/opt/brellix/share")));
}

} // namespace
