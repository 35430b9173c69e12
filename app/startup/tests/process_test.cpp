// The real program, started as a user would, on application folders with something wrong in them.
#include "ActiveX_Slider/pennatrixids.h"
#include "app/startup/tests/programrun.h"
#include "app/startup/tests/windowfixture.h"
#include "brellixversion.h"
#include "platform/com/componentloader.h"
#include "platform/com/registry.h"
#include "platform/jet/tests/jetpages.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brellix {
namespace {

namespace fs = std::filesystem;
using testing::AppFolder;
using testing::House;
using testing::ProgramOutcome;
using testing::runBounded;


// Registers the named component files of the application folder into a registry of their own.
class Registry {
public:
    // registerServer runs inside the test process and takes its target folder from XDG_DATA_HOME,
    // so the variable points at this object's folder just for the loop and is put back afterwards.
    explicit Registry(const std::vector<const char*>& components) {
        const char* previous = std::getenv("XDG_DATA_HOME");
        // Copied at once, because the setenv below may invalidate the pointer that getenv
        // returned.
        const std::string saved = previous ? previous : "";
        setenv("XDG_DATA_HOME", path().c_str(), 1);
        for (const char* component : components)
            EXPECT_EQ(platform::com::loadComponent((appDir() / component).string()).registerServer(),
                      platform::com::HResult::Ok);
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    }
    std::string path() const { return mHome.path().toStdString(); }
    // BRELLIX_APP_DIR has to be set for these tests: a path cannot be built from a null pointer.
    static fs::path appDir() { return std::getenv("BRELLIX_APP_DIR"); }

private:
    // Deleted together with this object, so a Registry has to outlive each program run that reads
    // from it.
    QTemporaryDir mHome;
};

// Copies the program into the test's folder before starting it there, so that it meets the data
// files prepared beside it. The adjust callback runs last and can therefore override or remove
// what is set here, XDG_DATA_HOME included.
ProgramOutcome runBrellix(const AppFolder& folder, const Registry& registry,
                          const std::function<void(QProcessEnvironment&)>& adjust = {}) {
    fs::copy_file(Registry::appDir() / "brellix", folder.file("brellix"),
                  fs::copy_options::overwrite_existing);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", QString::fromStdString(registry.path()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // A value inherited from the caller's shell would end each run as soon as the window shows; a
    // test that wants this asks for it through exitWhenShown.
    environment.remove("BRELLIX_EXIT_WHEN_SHOWN");
    if (adjust)
        adjust(environment);
    return runBounded(folder.file("brellix"), {}, environment);
}

// Passed to runBrellix as its adjust argument.
void exitWhenShown(QProcessEnvironment& environment) {
    environment.insert("BRELLIX_EXIT_WHEN_SHOWN", "1");
}

TEST(ProcessStart, ReportsItsWindowWithItsHousesAndEndsWhenAsked) {
    AppFolder folder;
    folder.writeMap();
    // Three default houses give the 3 in the expected line, which is compared whole: further text
    // on standard output fails the test.
    folder.writeHouses({House{}, House{}, House{}});
    const Registry registry({"Pennatrix.ocx", "Tallowmark.ocx"});
    const ProgramOutcome outcome = runBrellix(folder, registry, exitWhenShown);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errorOutput;
    EXPECT_EQ(outcome.output, "Brellix window shown with 3 houses\n") << outcome.errorOutput;
}

TEST(ProcessStart, AFailedStartReportsNoWindow) {
    AppFolder folder;
    folder.writeMap();
    const Registry registry({"Pennatrix.ocx", "Tallowmark.ocx"});
    // The database is never written, so the start has to fail. Asking for the exit anyway means
    // that a window shown by mistake ends the run with a line of output, not after the 30 second
    // limit.
    const ProgramOutcome outcome = runBrellix(folder, registry, exitWhenShown);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.output, "");
    EXPECT_NE(outcome.errorOutput.find("housedata.mdb"), std::string::npos) << outcome.errorOutput;
}

// One broken set-up: prepare fills the folder, components lists what gets registered, and each of
// messageParts has to occur somewhere in standard error, in whatever order.
struct ProcessCase {
    const char* name;
    std::function<void(AppFolder&)> prepare;
    std::vector<const char*> components;
    std::vector<std::string> messageParts;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of the raw bytes of the struct.
void PrintTo(const ProcessCase& c, std::ostream* out) {
    *out << c.name;
}

class ProcessFailureTest : public ::testing::TestWithParam<ProcessCase> {};

TEST_P(ProcessFailureTest, EndsWithItsMessageAndAFailureStatus) {
    AppFolder folder;
    GetParam().prepare(folder);
    const Registry registry(GetParam().components);
    // No exitWhenShown here: if the start succeeded against expectation, the window would stay
    // open until runBounded kills the program, and the resulting -1 fails the check for 1.
    const ProgramOutcome outcome = runBrellix(folder, registry);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.errorOutput;
    for (const std::string& part : GetParam().messageParts)
        EXPECT_NE(outcome.errorOutput.find(part), std::string::npos)
            << "'" << part << "' missing in: " << outcome.errorOutput;
}

// Writes both data files, so that a test using it can fail only through what it changes elsewhere,
// such as the registered components.
void complete(AppFolder& f) {
    f.writeMap();
    f.writeHouses({House{}, House{}});
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ProcessFailureTest,
    ::testing::Values(
        ProcessCase{"PennatrixNotRegistered",
                    complete,
                    {"Tallowmark.ocx"},
                    {"Pennatrix.rangeSlider is not registered", "brellix-regsvr"}},
        ProcessCase{"TallowmarkNotRegistered",
                    complete,
                    {"Pennatrix.ocx"},
                    {"Tallowmark.houseSymbol is not registered", "brellix-regsvr"}},
        ProcessCase{"MissingMap",
                    [](AppFolder& f) { f.writeHouses({House{}}); },
                    {"Pennatrix.ocx", "Tallowmark.ocx"},
                    {"Run-time error '53'", "zudurezmap640.jpg"}},
        ProcessCase{"DamagedMap",
                    [](AppFolder& f) {
                        // The file exists under the right name but holds no image, which separates
                        // this case from MissingMap.
                        std::ofstream(f.file("zudurezmap640.jpg")) << "GIF89a no picture here";
                        f.writeHouses({House{}});
                    },
                    {"Pennatrix.ocx", "Tallowmark.ocx"},
                    {"zudurezmap640.jpg"}},
        ProcessCase{"MissingDatabase",
                    [](AppFolder& f) { f.writeMap(); },
                    {"Pennatrix.ocx", "Tallowmark.ocx"},
                    {"Run-time error '53'", "housedata.mdb"}},
        ProcessCase{"NullGarage",
                    [](AppFolder& f) {
                        f.writeMap();
                        housedb::TableData table = testing::housesTableOf({House{}, House{}, House{}});
                        // The column becomes Long, so the value in each row has to be replaced by
                        // an integer as well before the one null is placed.
                        table.column("Garage").type = housedb::ColumnType::Long;
                        for (auto& row : table.rows)
                            row[table.indexOf("Garage")] = std::int64_t{1};
                        // Index 2 is the third row, which the message counts from one as row 3.
                        table.rows[2][table.indexOf("Garage")] = std::monostate{};
                        f.writeTable(table);
                    },
                    {"Pennatrix.ocx", "Tallowmark.ocx"},
                    {"Run-time error '94'", "row 3", "Garage"}},
        // Opening a named pipe waits for a writer: without the check of the kind these two
        // never end.
        ProcessCase{"DatabaseIsANamedPipe",
                    [](AppFolder& f) {
                        f.writeMap();
                        // ASSERT_EQ returns from this lambda only, so it needs a lambda returning
                        // void; the test body carries on after a failure and reports its own
                        // checks too.
                        ASSERT_EQ(mkfifo(f.file("housedata.mdb").c_str(), 0600), 0);
                    },
                    {"Pennatrix.ocx", "Tallowmark.ocx"},
                    {"Run-time error '53'", "housedata.mdb is a named pipe, not a file"}},
        ProcessCase{"MapIsANamedPipe",
                    [](AppFolder& f) {
                        f.writeHouses({House{}});
                        ASSERT_EQ(mkfifo(f.file("zudurezmap640.jpg").c_str(), 0600), 0);
                    },
                    {"Pennatrix.ocx", "Tallowmark.ocx"},
                    {"Run-time error '53'", "zudurezmap640.jpg\" is a named pipe, not a file"}},
        ProcessCase{"MapTooLargeToHold",
                    [](AppFolder& f) {
                        f.writeHouses({House{}});
                        // One bit per pixel keeps the image small here: a row of 5700 bits is
                        // padded to 716 bytes, about 4 MB in all. Held at 32 bits per pixel the
                        // same picture takes 5700 x 5700 x 4 = 129,960,000 bytes.
                        QImage huge(5700, 5700, QImage::Format_Mono);
                        huge.fill(1);
                        // The format is given explicitly because QImage would otherwise choose
                        // JPEG from the suffix.
                        ASSERT_TRUE(
                            huge.save(QString::fromStdString(f.file("zudurezmap640.jpg").string()), "PNG"));
                    },
                    {"Pennatrix.ocx", "Tallowmark.ocx"},
                    {"Run-time error '321'", "is too large: 5700 x 5700 pixels"}},
        ProcessCase{"ZeroedDataPage",
                    [](AppFolder& f) {
                        f.writeMap();
                        f.writeHouses(std::vector<House>(200));
                        jettest::JetPages pages(f.file("housedata.mdb").string());
                        // Clearing a data page loses rows while the table's definition still
                        // counts 200, and that mismatch is what the expected message reports.
                        pages.zeroDataPage(1);
                        pages.save();
                    },
                    {"Pennatrix.ocx", "Tallowmark.ocx"},
                    {"Run-time error '321'",
                     "housedata.mdb is damaged: the table 'Houses' holds 200 rows by its "
                     "definition, but "}}),
    [](const ::testing::TestParamInfo<ProcessCase>& info) { return std::string(info.param.name); });

// Runs the built program itself with the environment changed: name=value sets, name= removes.
ProgramOutcome runProgram(const QStringList& arguments, const std::vector<std::pair<QString, QString>>& changes,
                          const Registry* registry = nullptr) {
    // Without a registry the run keeps the XDG_DATA_HOME of the test process.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (registry)
        environment.insert("XDG_DATA_HOME", QString::fromStdString(registry->path()));
    // Applied after the registry's folder, so a change can override it. An empty value stands for
    // removal, which means a variable cannot be set to the empty string this way.
    for (const auto& [name, value] : changes) {
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    return runBounded(Registry::appDir() / "brellix", arguments, environment);
}

// QT_QPA_PLATFORM goes too: an inherited "offscreen" would let Qt start without a display, and the
// missing one would go unnoticed.
const std::vector<std::pair<QString, QString>> kNoDisplay = {
    {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};

// One command line with the exit status and the texts it has to produce.
struct CommandLineCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    std::string out; // the whole of standard output, or its first line when it ends in "..."
    std::string err; // the first line of standard error
};

void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << c.name;
}

class CommandLineProcess : public ::testing::TestWithParam<CommandLineCase> {};

// Runs with no display at all, so an argument that is answered only after the window system has
// been opened fails here.
TEST_P(CommandLineProcess, AnswersWithoutADisplay) {
    const ProgramOutcome run = runProgram(GetParam().arguments, kNoDisplay);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.errorOutput;
    const std::string& out = GetParam().out;
    // "Usage: brellix [--data DIR]..." loses its three dots and is compared with the first line
    // printed. If the output has no line break, find returns npos and substr takes the whole of
    // it.
    if (out.size() > 3 && out.substr(out.size() - 3) == "...") {
        EXPECT_EQ(run.output.substr(0, run.output.find('\n')), out.substr(0, out.size() - 3));
    } else {
        // Compared whole, so an empty expectation demands that nothing is printed.
        EXPECT_EQ(run.output, out);
    }
    EXPECT_EQ(run.errorOutput.substr(0, run.errorOutput.find('\n')), GetParam().err);
    if (!GetParam().err.empty()) {
        // The leading line break requires the usage to start a line of its own after the error
        // message.
        EXPECT_NE(run.errorOutput.find("\nusage: brellix [--data DIR]"), std::string::npos) << run.errorOutput;
    }
}

// Answered requests end with 0 and wrong arguments with 2, which keeps them apart from the 1 of a
// start that fails.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineProcess,
    ::testing::Values(
        CommandLineCase{"Help", {"--help"}, 0, "Usage: brellix [--data DIR]...", ""},
        CommandLineCase{"Version", {"--version"}, 0, "brellix (Brellix) " BRELLIX_VERSION "\n", ""},
        CommandLineCase{"UnknownOption", {"--colour", "red"}, 2, "", "brellix: unknown option --colour"},
        CommandLineCase{"DataWithoutFolder", {"--data"}, 2, "", "brellix: --data needs a folder"},
        CommandLineCase{"MissingDataFolder",
                        {"--data", "/nonexistent/houses"},
                        2,
                        "",
                        "brellix: the data folder /nonexistent/houses does not exist"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

TEST(DisplayProcess, WithoutADisplayNamedSaysSoInOneLine) {
    const ProgramOutcome run = runProgram({}, kNoDisplay);
    EXPECT_EQ(run.exitCode, 1);
    // The whole of standard error is compared, so an additional warning from Qt fails the test as
    // well.
    EXPECT_EQ(run.errorOutput, "brellix: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set; start "
                       "Brellix in a desktop session, or under xvfb-run\n");
}

TEST(DisplayProcess, ADisplayThatCannotBeReachedIsOneLineAndStatusOne) {
    // No X server listens on display 4711 here: the socket it would use does not exist.
    ASSERT_FALSE(fs::exists("/tmp/.X11-unix/X4711"));
    const ProgramOutcome run =
        runProgram({}, {{"DISPLAY", ":4711"}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errorOutput, "brellix: cannot open a display: could not connect to display :4711\n");
}

// missingFile is the one file that prepare leaves out; the test joins it to the data folder's path
// to get the text it looks for.
struct DataFolderCase {
    const char* name;
    std::function<void(AppFolder&)> prepare;
    std::string missingFile;
};

void PrintTo(const DataFolderCase& c, std::ostream* out) {
    *out << c.name;
}

class DataFolderProcess : public ::testing::TestWithParam<DataFolderCase> {};

// The program is started from the application folder, not from the data folder, so finding the
// data folder's full path in the message shows that --data decided where it looked.
TEST_P(DataFolderProcess, MessagesNameTheFilesOfTheDataFolder) {
    AppFolder folder;
    GetParam().prepare(folder);
    const Registry registry({"Pennatrix.ocx", "Tallowmark.ocx"});
    const ProgramOutcome run = runProgram({"--data", QString::fromStdString(folder.path().string())},
                                      {{"QT_QPA_PLATFORM", "offscreen"}}, &registry);
    EXPECT_EQ(run.exitCode, 1) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("Run-time error '53'"), std::string::npos) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find((folder.path() / GetParam().missingFile).string()), std::string::npos) << run.errorOutput;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DataFolderProcess,
    ::testing::Values(DataFolderCase{"NoMap", [](AppFolder& f) { f.writeHouses({House{}}); },
                                     "zudurezmap640.jpg"},
                      DataFolderCase{"NoDatabase", [](AppFolder& f) { f.writeMap(); }, "housedata.mdb"}),
    [](const ::testing::TestParamInfo<DataFolderCase>& info) { return std::string(info.param.name); });

// A folder whose path is longer than the system's path limit, made and removed one level at a time
// through descriptors: no call may take a path that long.
class DeepFolder {
public:
    // Each level adds 251 characters, the name and a separator. With PATH_MAX at 4096 and a base
    // of 20 characters, 16 levels reach 4036, which still fits, so a 17th is made and the path
    // ends at 4287.
    explicit DeepFolder(const fs::path& base) {
        // Level 0 is the caller's folder: it is opened here but not created, and the destructor
        // closes it without removing it.
        mLevels.push_back(open(base.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC));
        EXPECT_GE(mLevels.back(), 0) << base;
        for (std::size_t length = base.string().size(); length <= PATH_MAX; length += kName.size() + 1) {
            EXPECT_EQ(mkdirat(mLevels.back(), kName.c_str(), 0700), 0);
            mLevels.push_back(openat(mLevels.back(), kName.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC));
            EXPECT_GE(mLevels.back(), 0);
        }
    }
    // Works from the inside out, since a folder can be removed only when empty: first the copied
    // files, then each level through the descriptor of its parent, which therefore has to stay
    // open until then.
    ~DeepFolder() {
        for (const std::string& file : mFiles)
            unlinkat(innermost(), file.c_str(), 0);
        for (std::size_t level = mLevels.size() - 1; level > 0; --level) {
            close(mLevels[level]);
            unlinkat(mLevels[level - 1], kName.c_str(), AT_REMOVEDIR);
        }
        close(mLevels[0]);
    }
    // The descriptor still belongs to this object; callers must not close it.
    int innermost() const { return mLevels.back(); }

    // Copies file into the innermost folder under its own name, executable.
    void copyIn(const fs::path& file) {
        const std::string name = file.filename().string();
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const int out = openat(innermost(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0700);
        ASSERT_GE(out, 0) << name;
        // Noted as soon as the file exists, so that the destructor removes it even if the write
        // below fails.
        mFiles.push_back(name);
        ASSERT_EQ(write(out, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        // Has to happen before the program is started: Linux refuses to execute a file that is
        // still open for writing.
        close(out);
    }

private:
    // 250 characters stay below the usual limit of 255 for a single name, so only the path as a
    // whole is too long.
    inline static const std::string kName = std::string(250, 'd');
    std::vector<int> mLevels;
    std::vector<std::string> mFiles;
};

// Starts the program file of folder from workingFolder; the path of the program need not fit the
// path limit. A program that has not ended after 30 seconds is killed and counts as not ended (-1).
ProgramOutcome runFrom(const DeepFolder& folder, const fs::path& workingFolder, const Registry& registry) {
    int errors[2];
    // Both ends close by themselves when the program is executed. The copy that dup2 makes on
    // standard error does not inherit the flag and stays open, so the pipe reports its end once
    // the program lets go of it.
    EXPECT_EQ(pipe2(errors, O_CLOEXEC), 0);
    const std::string xdg = "XDG_DATA_HOME=" + registry.path();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(errors[1], STDERR_FILENO);
        // 126 and 127 mark a child that never became the program, distinct from the status 1 the
        // test expects. _exit skips the exit handlers and buffered output inherited from the test
        // process.
        if (chdir(workingFolder.c_str()) != 0)
            _exit(126);
        char name[] = "brellix";
        char* const argv[] = {name, nullptr};
        // These two variables are the program's whole environment; nothing else is inherited from
        // the test.
        std::vector<char*> environment{const_cast<char*>(xdg.c_str()),
                                       const_cast<char*>("QT_QPA_PLATFORM=offscreen"), nullptr};
        // Takes a folder descriptor and a short name in place of a path, and returns only on
        // failure. The name in argv carries no folder either, so it does not tell the program
        // where it lies.
        syscall(SYS_execveat, folder.innermost(), name, argv, environment.data(), 0);
        _exit(127);
    }
    // While the parent held its own copy of the writing end, read would never report the end of
    // the output.
    close(errors[1]);
    std::string said;
    bool closed = false; // standard error closed: the program is ending
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (char chunk[4096]; !closed;) {
        // Recomputed for each chunk, so a program that keeps printing cannot stretch the 30
        // seconds.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{errors[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0)
            break;
        const ssize_t n = read(errors[0], chunk, sizeof chunk);
        // Zero is the end of the output; a read error ends the loop in the same way.
        closed = n <= 0;
        if (n > 0)
            said.append(chunk, std::size_t(n));
    }
    close(errors[0]);
    if (!closed)
        kill(pid, SIGKILL);
    int status = 0;
    // Needed after a kill as well, so that no zombie process is left behind.
    waitpid(pid, &status, 0);
    if (!closed)
        return {-1, {}, said};
    // A program ended by a signal has no exit status and also yields -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, said};
}

// Started from a folder past the path limit, the program cannot tell where its data files are. The
// current folder holds a complete set that must not be taken instead.
TEST(ProgramFolder, PastThePathLimitStopsWithAMessage) {
    AppFolder current;
    complete(current);
    // A folder of its own to grow from: test runs side by side must not meet in the same names.
    const QTemporaryDir base;
    // Declared after base and so destroyed before it: the deep levels are gone by the time
    // QTemporaryDir removes its own folder.
    DeepFolder deep(base.path().toStdString());
    deep.copyIn(Registry::appDir() / "brellix");
    const Registry registry({"Pennatrix.ocx", "Tallowmark.ocx"});
    const ProgramOutcome outcome = runFrom(deep, current.path(), registry);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.errorOutput;
    EXPECT_NE(
        outcome.errorOutput.find("Run-time error '53': File not found\n\nthe folder of this program cannot "
                                 "be found (reading /proc/self/exe: File name too long)"),
        std::string::npos)
        << outcome.errorOutput;
}

// The same checks as in ProcessFailureTest, for tests that alter the registry's entries between
// registering the components and running the program.
void expectParts(const ProgramOutcome& outcome, const std::vector<std::string>& parts) {
    EXPECT_EQ(outcome.exitCode, 1) << outcome.errorOutput;
    for (const std::string& part : parts)
        EXPECT_NE(outcome.errorOutput.find(part), std::string::npos)
            << "'" << part << "' missing in: " << outcome.errorOutput;
}

TEST(ProcessComponentTest, AnotherClassUnderTheSlidersNameIsRefused) {
    AppFolder folder;
    complete(folder);
    const Registry registry({"Pennatrix.ocx", "Tallowmark.ocx"});
    // The folder the program will derive from the XDG_DATA_HOME it is given, so the edits below
    // are what it reads.
    platform::com::Registry entries(registry.path() + "/brellix/registry");
    // findClass has a result to dereference because Pennatrix.ocx was registered just above. The
    // copy keeps everything but the identifier, so the slider's name now leads to a different
    // class.
    platform::com::ClassEntry impostor = *entries.findClass(pennatrixocx::kRangeSliderClsid);
    impostor.clsid = *platform::com::Guid::parse("{0BADC0DE-1111-2222-3333-444455556666}");
    entries.registerClass(impostor);
    expectParts(runBrellix(folder, registry),
                {"Run-time error '429'",
                 "Class Pennatrix.rangeSlider could not be created: the registry gives it the "
                 "class identifier {0BADC0DE-1111-2222-3333-444455556666}, but "
                 "{B9970BA4-4B70-45BC-B843-147810642542} is expected"});
}

TEST(ProcessComponentTest, AComponentInAFolderOthersCanWriteIsRefused) {
    AppFolder folder;
    complete(folder);
    const Registry registry({"Pennatrix.ocx", "Tallowmark.ocx"});
    const fs::path shared = folder.path() / "shared";
    fs::create_directory(shared);
    fs::copy_file(Registry::appDir() / "Pennatrix.ocx", shared / "Pennatrix.ocx");
    // Added after creation, because the umask could strip these bits from the mode a new folder
    // gets.
    fs::permissions(shared, fs::perms::group_write | fs::perms::others_write, fs::perm_options::add);
    platform::com::Registry entries(registry.path() + "/brellix/registry");
    platform::com::ClassEntry moved = *entries.findClass(pennatrixocx::kRangeSliderClsid);
    // Only the file changes. The identifier still matches, so the lookup succeeds and the refusal
    // has to come from the check of the folder.
    moved.file = (shared / "Pennatrix.ocx").string();
    entries.registerClass(moved);
    expectParts(
        runBrellix(folder, registry),
        {"Run-time error '429'", "Class Pennatrix.rangeSlider could not be created: The component file " +
                                     moved.file + " is not loaded: its folder " + shared.string() +
                                     " can be written by its group and others"});
}

TEST(ProcessComponentTest, WithoutHomeTheRegistryIsNotLookedForInTheCurrentFolder) {
    AppFolder folder;
    complete(folder);
    const Registry registry({"Pennatrix.ocx", "Tallowmark.ocx"});
    // The removals take effect because runBrellix calls this after inserting XDG_DATA_HOME. The
    // components are registered all the same, so the failure comes from the missing variables
    // alone.
    expectParts(
        runBrellix(folder, registry,
                   [](QProcessEnvironment& e) {
                       e.remove("HOME");
                       e.remove("XDG_DATA_HOME");
                   }),
        {"Run-time error '429'",
         "There is no folder for the component registry: XDG_DATA_HOME is not set and HOME is not set",
         "and no other component registry has the class"});
}

} // namespace
} // namespace brellix
