#include "brellixversion.h"
#include "platform/com/registry.h"
#include "platform/runtime/tests/namedcase.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

using platform::com::Guid;
using platform::com::Registry;
using testing::HasSubstr;

namespace {

const Guid kTallyClass = *Guid::parse("{68C71D18-F1C0-42A2-A829-2C77A44D5889}");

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
    environment.remove("DESTDIR");
    if (!destdir.isEmpty())
        environment.insert("DESTDIR", destdir);
    process.setProcessEnvironment(environment);
    process.start(REGSVR_FILE, arguments);
    EXPECT_TRUE(process.waitForFinished(-1));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

class RegsvrTest : public testing::Test {
protected:
    Registry registry() const { return Registry(mHome.path().toStdString() + "/brellix/registry"); }

    QTemporaryDir mHome;
};

TEST_F(RegsvrTest, RegistersAndUnregistersAndSaysSo) {
    const Outcome registered = regsvr(mHome.path(), {TALLY_FILE});
    EXPECT_EQ(registered.exitCode, 0) << registered.err;
    EXPECT_EQ(registered.out, "Registered Comtally.tally from " TALLY_FILE "\n");
    ASSERT_TRUE(registry().findClass(kTallyClass));
    EXPECT_EQ(registry().findClass(kTallyClass)->file, TALLY_FILE);

    const Outcome unregistered = regsvr(mHome.path(), {"-u", TALLY_FILE});
    EXPECT_EQ(unregistered.exitCode, 0) << unregistered.err;
    EXPECT_EQ(unregistered.out, "Unregistered Comtally.tally of " TALLY_FILE "\n");
    EXPECT_FALSE(registry().findClass(kTallyClass));
    EXPECT_TRUE(registry().typeLibraries().empty());
}

struct Failure : platform::testing::NamedCase {
    QStringList arguments;
    int exitCode;
    const char* message;
};

class RegsvrFailure : public RegsvrTest, public testing::WithParamInterface<Failure> {};

// "@text" stands for a text file named like a component.
TEST_P(RegsvrFailure, ExitsNonZeroWithAClearMessage) {
    const QString textFile = mHome.path() + "/Fake.ocx";
    std::ofstream(textFile.toStdString()) << "not a shared object\n";
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings("@text", textFile);
    const Outcome outcome = regsvr(mHome.path(), arguments);
    EXPECT_EQ(outcome.exitCode, GetParam().exitCode);
    EXPECT_THAT(outcome.err, HasSubstr(GetParam().message));
    EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    EXPECT_TRUE(registry().classes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegsvrFailure,
    testing::Values(
        Failure{"missing",
                {"/nonexistent/Pennatrix.ocx"},
                1,
                "The component file /nonexistent/Pennatrix.ocx does not exist"},
        Failure{"noComponent", {NOEXPORTS_FILE}, 1, "lacks the export DllRegisterServer"},
        Failure{"notLoadable", {"@text"}, 1, "Fake.ocx cannot be loaded"},
        Failure{"noFile", {}, 2, "usage: brellix-regsvr [--system] [-u] FILE"},
        Failure{"badOption", {"-x", TALLY_FILE}, 2, "usage:"},
        Failure{"tooMany", {"-u", TALLY_FILE, TALLY_FILE}, 2, "usage: brellix-regsvr [--system] [-u] FILE"},
        Failure{"systemTwice", {"--system", "--system", TALLY_FILE}, 2, "usage:"},
        Failure{
            "neverRegistered", {"-u", TALLY_FILE}, 1, "no class of " TALLY_FILE " is registered (registry "},
        Failure{"systemMissing",
                {"--system", "/nonexistent/lib/brellix/Pennatrix.ocx"},
                1,
                "The component file /nonexistent/lib/brellix/Pennatrix.ocx does not exist"}),
    platform::testing::caseName);

TEST_F(RegsvrTest, UnregisteringTwiceSaysTheSecondTimeThatNothingIsRegistered) {
    ASSERT_EQ(regsvr(mHome.path(), {TALLY_FILE}).exitCode, 0);
    ASSERT_EQ(regsvr(mHome.path(), {"-u", TALLY_FILE}).exitCode, 0);
    const Outcome again = regsvr(mHome.path(), {"-u", TALLY_FILE});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_THAT(again.err, HasSubstr("nothing to unregister"));
    EXPECT_TRUE(again.out.empty()) << again.out;
}

struct Answer : platform::testing::NamedCase {
    const char* argument;
    const char* firstLine;
};

class RegsvrAnswer : public RegsvrTest, public testing::WithParamInterface<Answer> {};

TEST_P(RegsvrAnswer, GoesToStandardOutputWithStatusZero) {
    const Outcome outcome = regsvr(mHome.path(), {GetParam().argument});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out.substr(0, outcome.out.find('\n') + 1), GetParam().firstLine);
    EXPECT_TRUE(outcome.err.empty()) << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(
    Options, RegsvrAnswer,
    testing::Values(Answer{"help", "--help", "Usage: brellix-regsvr [--system] [-u] FILE\n"},
                    Answer{"version", "--version", "brellix-regsvr (Brellix) " BRELLIX_VERSION "\n"}),
    platform::testing::caseName);

TEST_F(RegsvrTest, AFailedRegistrationExportIsReported) {
    // A plain file where the registry's folder belongs: the component's own export fails.
    std::ofstream(mHome.path().toStdString() + "/brellix") << "";
    const Outcome outcome = regsvr(mHome.path(), {TALLY_FILE});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_THAT(outcome.err, HasSubstr("DllRegisterServer in " TALLY_FILE " failed with 0x80040153: "));
    EXPECT_THAT(outcome.err, HasSubstr("Cannot write the component registry " + mHome.path().toStdString() +
                                       "/brellix/registry: its folder " + mHome.path().toStdString() +
                                       "/brellix cannot be made: Not a directory"));
}

// With no usable base folder the tool refuses, and writes nothing where it was started.
TEST_F(RegsvrTest, WithoutHomeOrDataHomeRefusesAndLeavesTheCurrentFolderAlone) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("HOME");
    environment.insert("XDG_DATA_HOME", "relative/data");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(mHome.path());
    process.start(REGSVR_FILE, {TALLY_FILE});
    ASSERT_TRUE(process.waitForFinished(-1));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_THAT(
        process.readAllStandardError().toStdString(),
        HasSubstr("There is no folder for the component registry: XDG_DATA_HOME (\"relative/data\") is not "
                  "an absolute path and HOME is not set; set HOME to your home folder"));
    EXPECT_TRUE(QDir(mHome.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// Registrations started at the same moment into one registry: none may be lost, round after round.
TEST_F(RegsvrTest, ConcurrentRegistrationsAreAllKept) {
    const std::string appDir = std::getenv("BRELLIX_APP_DIR");
    const QStringList files = {TALLY_FILE, QString::fromStdString(appDir + "/Pennatrix.ocx"),
                               QString::fromStdString(appDir + "/Tallowmark.ocx")};
    for (int round = 0; round < 16; ++round) {
        const QTemporaryDir home;
        std::vector<std::unique_ptr<QProcess>> runs;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", home.path());
        for (const QString& file : files) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->setProcessEnvironment(environment);
            runs.back()->start(REGSVR_FILE, {file});
        }
        for (const auto& run : runs) {
            ASSERT_TRUE(run->waitForFinished(-1));
            EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
        }
        const Registry registry(home.path().toStdString() + "/brellix/registry");
        EXPECT_EQ(registry.classes().size(), 3u) << "round " << round;
        EXPECT_EQ(registry.typeLibraries().size(), 3u) << "round " << round;
    }
}

// An installation under a prefix of the test's own, staged under DESTDIR or in place.
class RegsvrSystemTest : public RegsvrTest {
protected:
    static constexpr const char* kInstalled = "/opt/brellix/lib/brellix/Comtally.ocx";

    void stage(const std::filesystem::path& file) const {
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(TALLY_FILE, file);
    }
    QString stagePath() const { return mStage.path(); }
    std::filesystem::path staged(const char* path) const { return mStage.path().toStdString() + path; }

    QTemporaryDir mStage;
};

TEST_F(RegsvrSystemTest, StagedRegistrationRecordsThePathAfterInstallation) {
    stage(staged(kInstalled));
    const std::filesystem::path registryFile = staged("/opt/brellix/share/brellix/registry");

    const Outcome registered = regsvr(mHome.path(), {"--system", kInstalled}, stagePath());
    EXPECT_EQ(registered.exitCode, 0) << registered.err;
    EXPECT_EQ(registered.out, "Registered Comtally.tally from " + std::string(kInstalled) +
                                  " in the machine-wide registry " + registryFile.string() + "\n");
    const auto entry = Registry(registryFile).findClass(kTallyClass);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->file, kInstalled);
    EXPECT_EQ(Registry(registryFile).typeLibraries().at(0).file, kInstalled);
    EXPECT_TRUE(registry().classes().empty()) << "the per-user registry is not touched";
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(registryFile).permissions() & perms::all, perms(0644));
    for (const std::filesystem::path& made :
         {registryFile.parent_path(), registryFile.parent_path().parent_path()})
        EXPECT_EQ(std::filesystem::status(made).permissions() & perms::all, perms(0755)) << made;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(registryFile.parent_path()),
                            std::filesystem::directory_iterator()),
              1)
        << "only the registry is left in its folder, no lock or temporary file";

    const Outcome unregistered = regsvr(mHome.path(), {"--system", "-u", kInstalled}, stagePath());
    EXPECT_EQ(unregistered.exitCode, 0) << unregistered.err;
    EXPECT_FALSE(Registry(registryFile).findClass(kTallyClass));
    EXPECT_TRUE(Registry(registryFile).typeLibraries().empty());

    const Outcome again = regsvr(mHome.path(), {"--system", "-u", kInstalled}, stagePath());
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_THAT(again.err, HasSubstr("no class of " + std::string(kInstalled) + " is registered (registry " +
                                     registryFile.string() + "), so there is nothing to unregister"));
}

TEST_F(RegsvrSystemTest, InPlaceRegistrationWritesTheRegistryOfTheFilesInstallation) {
    const std::filesystem::path file = staged("/usr/lib/brellix/Comtally.ocx");
    stage(file);
    const Outcome outcome = regsvr(mHome.path(), {"--system", QString::fromStdString(file.string())});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    const auto entry = Registry(staged("/usr/share/brellix/registry")).findClass(kTallyClass);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->file, file.string());
}

TEST_F(RegsvrSystemTest, AStagedFileMustBeNamedByItsInstalledPath) {
    stage(staged(kInstalled));
    const Outcome outcome = regsvr(mHome.path(), {"--system", "lib/brellix/Comtally.ocx"}, stagePath());
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_THAT(outcome.err, HasSubstr("with DESTDIR set, FILE must be the absolute path"));
    EXPECT_FALSE(std::filesystem::exists(staged("/opt/brellix/share")));
}

} // namespace
