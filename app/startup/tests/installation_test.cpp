// The real program laid out as an installation lays it out (PREFIX/lib/brellix, the machine-wide
// registry in PREFIX/share/brellix) and started by a user who registered nothing, or something else.
#include "app/startup/tests/programrun.h"
#include "app/startup/tests/windowfixture.h"
#include "cmake/testenv/testfiles.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace testfiles = brellix::testfiles;

namespace brellix {
namespace {

namespace fs = std::filesystem;
using testing::AppFolder;
using testing::House;
using testing::ProgramOutcome;
using testing::runBounded;

// BRELLIX_APP_DIR must be set for these tests: it names the folder the program, its component
// files and brellix-regsvr are taken from.
fs::path appDir() {
    return std::getenv("BRELLIX_APP_DIR");
}

// Reads the path's bytes as UTF-8, for the argument lists and environments that Qt takes.
QString text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// An installation in a temporary prefix, with a user's home and a third folder for component files
// outside both. The three are deleted with the object. Linking and registering are separate calls,
// so that a test can leave one out; they are const because they change the disk and not the
// members.
class Installation {
public:
    // Only the program folder, with nothing registered, in a prefix of its own.
    Installation() {
        // The data files are made in a folder that lasts only for this constructor, then copied
        // beside the program, where it looks for them when no --data is given.
        AppFolder data;
        data.writeMap();
        data.writeHouses({House{}, House{}, House{}});
        // copy_file does not create missing folders, so this comes first.
        fs::create_directories(programFolder());
        for (const char* file : {"brellix", "Pennatrix.ocx", "Tallowmark.ocx"})
            fs::copy_file(appDir() / file, programFolder() / file);
        for (const char* file : {"zudurezmap640.jpg", "housedata.mdb"})
            fs::copy_file(data.file(file), programFolder() / file);
    }

    fs::path prefix() const { return mPrefix.path().toStdString(); }
    fs::path programFolder() const { return prefix() / "lib" / "brellix"; }
    fs::path registryFile() const { return prefix() / "share" / "brellix" / "registry"; }
    fs::path home() const { return mHome.path().toStdString(); }

    // What a new user has: a home folder with nothing in it, and no XDG variables.
    QProcessEnvironment newUser() const {
        // Starts out empty, so nothing set in the shell that runs the tests reaches the program.
        QProcessEnvironment environment;
        environment.insert("PATH", "/usr/bin:/bin");
        environment.insert("HOME", text(home()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // Makes the program print its one line after the first paint and then end by itself;
        // otherwise it would stay in its event loop.
        environment.insert("BRELLIX_EXIT_WHEN_SHOWN", "1");
        return environment;
    }

    // Registers the component files of this prefix, not those of the folder they were copied from.
    // ASSERT_EQ leaves only this function, so after a failure here the calling test still runs on
    // and reports its own failures too.
    void registerMachineWide() const {
        for (const char* file : {"Pennatrix.ocx", "Tallowmark.ocx"}) {
            const ProgramOutcome outcome = runBounded(appDir() / "brellix-regsvr",
                                                      {"--system", text(programFolder() / file)}, newUser());
            ASSERT_EQ(outcome.exitCode, 0) << outcome.errorOutput;
        }
    }

    // Registers for the user a copy of Pennatrix.ocx that is then deleted.
    fs::path registerVanishedSliderForTheUser() const {
        const fs::path copy = fs::path(mElsewhere.path().toStdString()) / "Pennatrix.ocx";
        fs::copy_file(appDir() / "Pennatrix.ocx", copy);
        // Without --system the entry goes to the user whose HOME the environment names, here the
        // temporary home.
        const ProgramOutcome outcome = runBounded(appDir() / "brellix-regsvr", {text(copy)}, newUser());
        EXPECT_EQ(outcome.exitCode, 0) << outcome.errorOutput;
        // Removed only after registering, so that the entry outlives its file.
        fs::remove(copy);
        return copy;
    }

    // Registers for the user a copy of Pennatrix.ocx that stays.
    fs::path registerSliderCopyForTheUser() const {
        const fs::path copy = fs::path(mElsewhere.path().toStdString()) / "Pennatrix.ocx";
        fs::copy_file(appDir() / "Pennatrix.ocx", copy);
        const ProgramOutcome outcome = runBounded(appDir() / "brellix-regsvr", {text(copy)}, newUser());
        EXPECT_EQ(outcome.exitCode, 0) << outcome.errorOutput;
        return copy;
    }

    // Goes through the link in bin, so linkProgram must have been called first. No arguments are
    // passed.
    ProgramOutcome start(const QProcessEnvironment& environment) const {
        return runBounded(prefix() / "bin" / "brellix", {}, environment);
    }

    // PREFIX/bin/brellix links to the program, as installed.
    void linkProgram() const {
        fs::create_directories(prefix() / "bin");
        // A relative target is resolved from the link's own folder:
        // PREFIX/bin/../lib/brellix/brellix. The link therefore still holds when the whole prefix
        // is moved or copied, as two of the tests below do.
        fs::create_symlink("../lib/brellix/brellix", prefix() / "bin" / "brellix");
    }

private:
    QTemporaryDir mPrefix;
    QTemporaryDir mHome;
    QTemporaryDir mElsewhere;
};

TEST(Installation, ANewUserGetsTheWindowFromTheInstallationsRegistry) {
    const Installation installation;
    installation.linkProgram();
    installation.registerMachineWide();
    const ProgramOutcome outcome = installation.start(installation.newUser());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errorOutput;
    // The three houses are those written by the constructor. The comparison is exact, so any
    // further line on standard output would fail it.
    EXPECT_EQ(outcome.output, "Brellix window shown with 3 houses\n") << outcome.errorOutput;
    EXPECT_FALSE(fs::exists(installation.home() / ".local" / "share" / "brellix"))
        << "starting wrote a per-user registry";
}

// The registry names the files relative to itself, so another program finds them through it.
TEST(Installation, AnotherInstallationsRegistryIsFoundThroughTheDataFolders) {
    // This one is never started, so it needs no link. The other has the same files but no
    // registration of its own.
    const Installation registered;
    registered.registerMachineWide();
    const Installation bare;
    bare.linkProgram();
    QProcessEnvironment environment = bare.newUser();
    // The variable is a colon-separated list searched in order. Its first folder does not exist,
    // so the search has to go on to the second.
    environment.insert("XDG_DATA_DIRS", "/nonexistent:" + text(registered.prefix() / "share"));
    const ProgramOutcome outcome = bare.start(environment);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errorOutput;
    EXPECT_EQ(outcome.output, "Brellix window shown with 3 houses\n") << outcome.errorOutput;
}

// No per-user registry can be found, but the installation's answers.
TEST(Installation, StartsWithoutAHomeFolder) {
    const Installation installation;
    installation.linkProgram();
    installation.registerMachineWide();
    QProcessEnvironment environment = installation.newUser();
    // newUser sets no XDG_DATA_HOME either, so nothing is left that leads to a per-user folder.
    environment.remove("HOME");
    const ProgramOutcome outcome = installation.start(environment);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errorOutput;
    EXPECT_EQ(outcome.output, "Brellix window shown with 3 houses\n") << outcome.errorOutput;
}

TEST(Installation, AUserEntryWhoseFileIsGoneDoesNotHideTheInstallations) {
    const Installation installation;
    installation.linkProgram();
    installation.registerMachineWide();
    // The slider now has two entries. The user's comes first, as the next test shows, so the start
    // succeeds only if an entry without a file is passed over.
    installation.registerVanishedSliderForTheUser();
    const ProgramOutcome outcome = installation.start(installation.newUser());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errorOutput;
    EXPECT_EQ(outcome.output, "Brellix window shown with 3 houses\n") << outcome.errorOutput;
}

// The user's copy is refused for what it is, which shows that it was the one used.
TEST(Installation, TheUsersRegistrationTakesPrecedence) {
    const Installation installation;
    installation.linkProgram();
    installation.registerMachineWide();
    const fs::path mine = installation.registerSliderCopyForTheUser();
    // Changed after registering, so that it is the start that meets the new permission. The add
    // option keeps the other bits; the default would replace them all.
    fs::permissions(mine, fs::perms::group_write, fs::perm_options::add);
    const ProgramOutcome outcome = installation.start(installation.newUser());
    // The installation's own slider could still be loaded, so this also shows that a refused file,
    // unlike a missing one, ends the start instead of giving way to the next entry.
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.output, "");
    EXPECT_NE(outcome.errorOutput.find("The component file " + mine.string() + " is not loaded"),
              std::string::npos)
        << outcome.errorOutput;
}

TEST(Installation, AMovedInstallationStillStarts) {
    const Installation installation;
    installation.linkProgram();
    installation.registerMachineWide();
    const QTemporaryDir elsewhere;
    const fs::path moved = fs::path(elsewhere.path().toStdString()) / "moved";
    // A rename works only within one file system, which holds here as both folders lie in the
    // system's temporary folder.
    fs::rename(installation.prefix(), moved);
    const ProgramOutcome outcome = runBounded(moved / "bin" / "brellix", {}, installation.newUser());
    // Moved back before the results are checked, so that the prefix is again where its temporary
    // folder expects to delete it.
    fs::rename(moved, installation.prefix());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errorOutput;
    EXPECT_EQ(outcome.output, "Brellix window shown with 3 houses\n") << outcome.errorOutput;
}

// The original's slider is made unloadable: a copy that loaded it would fail.
TEST(Installation, ACopiedInstallationLoadsItsOwnComponents) {
    const Installation installation;
    installation.linkProgram();
    installation.registerMachineWide();
    const QTemporaryDir elsewhere;
    const fs::path copy = fs::path(elsewhere.path().toStdString()) / "copy";
    // copy_symlinks keeps bin/brellix a link, which then leads to the copied program. Without it
    // the program itself would be copied into bin, away from its component files.
    fs::copy(installation.prefix(), copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    // Done after copying, since the copy would otherwise take over the changed permission.
    fs::permissions(installation.programFolder() / "Pennatrix.ocx", fs::perms::others_write,
                    fs::perm_options::add);
    const ProgramOutcome outcome = runBounded(copy / "bin" / "brellix", {}, installation.newUser());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errorOutput;
    EXPECT_EQ(outcome.output, "Brellix window shown with 3 houses\n") << outcome.errorOutput;
}

// What `make` does to a clone's build tree, done to a build tree of the test's own, then the tree
// deleted: the installed program starts as before, and the user's home stays empty.
TEST(Installation, StartsTheSameAfterABuildTreeIsPreparedRunAndDeleted) {
    const Installation installation;
    installation.linkProgram();
    installation.registerMachineWide();
    // The run to compare with: the last one must match its exit code and both its outputs.
    const ProgramOutcome before = installation.start(installation.newUser());
    ASSERT_EQ(before.exitCode, 0) << before.errorOutput;

    // Held by pointer so that the tree can be deleted in the middle of the test.
    auto clone = std::make_unique<QTemporaryDir>();
    const fs::path build = fs::path(clone->path().toStdString()) / "build";
    fs::create_directories(build / "bin");
    for (const char* file : {"brellix", "Pennatrix.ocx", "Tallowmark.ocx", "brellix-regsvr",
                             "brellix-housedb", "brellix-samplemap"})
        fs::copy_file(appDir() / file, build / "bin" / file);
    // CMake runs the script given with -P, and the -D definitions must stand before it to be
    // visible there. It runs as the same new user, so anything it wrote to the home would be
    // noticed at the end.
    const ProgramOutcome prepared =
        runBounded(testfiles::cmakeCommand,
                   {"-DAPP_DIR=" + text(build / "bin"), "-DWORK_DIR=" + text(build), "-DREGISTER=ON", "-P",
                    testfiles::prepareAppFolderScript},
                   installation.newUser());
    ASSERT_EQ(prepared.exitCode, 0) << prepared.errorOutput;
    EXPECT_TRUE(fs::exists(build / "share" / "brellix" / "registry")) << "the build tree has no registry";
    const ProgramOutcome ran = runBounded(build / "bin" / "brellix", {}, installation.newUser());
    EXPECT_EQ(ran.exitCode, 0) << ran.errorOutput;
    // The number of houses is left open: the test put no data files in this tree.
    EXPECT_NE(ran.output.find("Brellix window shown with"), std::string::npos) << ran.errorOutput;
    // Deletes the build tree before the last start, so a registration still leading there would
    // show up as a difference.
    clone.reset();

    const ProgramOutcome after = installation.start(installation.newUser());
    EXPECT_EQ(after.exitCode, before.exitCode) << after.errorOutput;
    EXPECT_EQ(after.output, before.output) << after.errorOutput;
    EXPECT_EQ(after.errorOutput, before.errorOutput);
    // Stricter than the first test, which looks only for the registry's folder: nothing at all may
    // have been left in the home.
    EXPECT_TRUE(fs::is_empty(installation.home())) << "the build wrote in the user's home";
}

// The machine's entries are trusted no more than the user's: a component someone else could have
// replaced is not loaded.
TEST(Installation, AMachineWideComponentOthersCanWriteIsRefused) {
    const Installation installation;
    installation.linkProgram();
    installation.registerMachineWide();
    // Changes the installed file itself after it was registered; the user has no entry that could
    // be used in its place.
    fs::permissions(installation.programFolder() / "Pennatrix.ocx", fs::perms::others_write,
                    fs::perm_options::add);
    const ProgramOutcome outcome = installation.start(installation.newUser());
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.output, "");
    EXPECT_NE(outcome.errorOutput.find("can be written by others"), std::string::npos) << outcome.errorOutput;
}

TEST(Installation, WithNothingRegisteredTheUserIsToldWhatToRun) {
    const Installation installation;
    installation.linkProgram();
    const QTemporaryDir emptyDataFolder;
    QProcessEnvironment environment = installation.newUser();
    // Unset, the variable stands for the system's own data folders, where a registry of the
    // machine running the tests could be found. An empty folder rules that out.
    environment.insert("XDG_DATA_DIRS", emptyDataFolder.path());
    const ProgramOutcome outcome = installation.start(environment);
    EXPECT_EQ(outcome.exitCode, 1);
    // The message has to give both the cause and the program that puts it right.
    EXPECT_NE(outcome.errorOutput.find("is not registered"), std::string::npos) << outcome.errorOutput;
    EXPECT_NE(outcome.errorOutput.find("brellix-regsvr"), std::string::npos) << outcome.errorOutput;
}

} // namespace
} // namespace brellix
