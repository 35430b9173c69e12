// The real program laid out as an installation lays it out (PREFIX/lib/brellix, the machine-wide
// registry in PREFIX/share/brellix) and started by a user who registered nothing, or something else.
#include "app/startup/tests/programrun.h"
#include "app/startup/tests/windowfixture.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace brellix {
namespace {

namespace fs = std::filesystem;
using testing::AppFolder;
using testing::House;
using testing::ProgramOutcome;
using testing::runBounded;

fs::path appDir() {
    return std::getenv("BRELLIX_APP_DIR");
}

QString text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

class Installation {
public:
    Installation() {
        AppFolder data;
        data.writeMap();
        data.writeHouses({House{}, House{}, House{}});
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
        QProcessEnvironment environment;
        environment.insert("PATH", "/usr/bin:/bin");
        environment.insert("HOME", text(home()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("BRELLIX_EXIT_WHEN_SHOWN", "1");
        return environment;
    }

    void registerMachineWide() const {
        for (const char* file : {"Pennatrix.ocx", "Tallowmark.ocx"}) {
            const ProgramOutcome outcome =
                runBounded(appDir() / "brellix-regsvr", {"--system", text(programFolder() / file)}, newUser());
            ASSERT_EQ(outcome.exitCode, 0) << outcome.errorOutput;
        }
    }

    // Registers for the user a copy of Pennatrix.ocx that is then deleted.
    fs::path registerVanishedSliderForTheUser() const {
        const fs::path copy = fs::path(mElsewhere.path().toStdString()) / "Pennatrix.ocx";
        fs::copy_file(appDir() / "Pennatrix.ocx", copy);
        const ProgramOutcome outcome = runBounded(appDir() / "brellix-regsvr", {text(copy)}, newUser());
        EXPECT_EQ(outcome.exitCode, 0) << outcome.errorOutput;
        fs::remove(copy);
        return copy;
    }

    ProgramOutcome start(const QProcessEnvironment& environment) const {
        return runBounded(prefix() / "bin" / "brellix", {}, environment);
    }

    // PREFIX/bin/brellix links to the program, as installed.
    void linkProgram() const {
        fs::create_directories(prefix() / "bin");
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
    EXPECT_EQ(outcome.output, "Brellix window shown with 3 houses\n") << outcome.errorOutput;
    EXPECT_FALSE(fs::exists(installation.home() / ".local" / "share" / "brellix"))
        << "starting wrote a per-user registry";
}

TEST(Installation, ARegistryInADataFolderIsFound) {
    const Installation installation;
    installation.linkProgram();
    installation.registerMachineWide();
    const QTemporaryDir dataFolder;
    const fs::path moved = fs::path(dataFolder.path().toStdString()) / "brellix" / "registry";
    fs::create_directories(moved.parent_path());
    fs::rename(installation.registryFile(), moved);

    QProcessEnvironment environment = installation.newUser();
    environment.insert("XDG_DATA_DIRS", "/nonexistent:" + dataFolder.path());
    const ProgramOutcome outcome = installation.start(environment);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errorOutput;
    EXPECT_EQ(outcome.output, "Brellix window shown with 3 houses\n") << outcome.errorOutput;
}

TEST(Installation, TheUsersRegistrationTakesPrecedence) {
    const Installation installation;
    installation.linkProgram();
    installation.registerMachineWide();
    const fs::path vanished = installation.registerVanishedSliderForTheUser();
    const ProgramOutcome outcome = installation.start(installation.newUser());
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.output, "");
    EXPECT_NE(outcome.errorOutput.find(vanished.string()), std::string::npos) << outcome.errorOutput;
}

// The machine's entries are trusted no more than the user's: a component someone else could have
// replaced is not loaded.
TEST(Installation, AMachineWideComponentOthersCanWriteIsRefused) {
    const Installation installation;
    installation.linkProgram();
    installation.registerMachineWide();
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
    environment.insert("XDG_DATA_DIRS", emptyDataFolder.path());
    const ProgramOutcome outcome = installation.start(environment);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.errorOutput.find("is not registered"), std::string::npos) << outcome.errorOutput;
    EXPECT_NE(outcome.errorOutput.find("brellix-regsvr"), std::string::npos) << outcome.errorOutput;
}

} // namespace
} // namespace brellix
