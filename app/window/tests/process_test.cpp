// The real program, started as a user would, on application folders with something wrong in them.
#include "app/window/tests/windowfixture.h"
#include "platform/com/componentloader.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace brellix {
namespace {

namespace fs = std::filesystem;
using testing::AppFolder;
using testing::House;

struct Outcome {
    // This value stands for a run that did not end by itself; as the test expects 1, such a run
    // fails there too.
    int exitCode = -1;
    std::string errorOutput;
};

// Registers the named component files of the application folder into a registry of their own.
class Registry {
public:
    explicit Registry(const std::vector<const char*>& components) {
        const char* previous = std::getenv("XDG_DATA_HOME");
        // Copied into a string because the pointer from getenv() may become invalid once setenv()
        // changes the variable. An unset variable is later put back as an empty one, which the XDG
        // convention treats alike.
        const std::string saved = previous ? previous : "";
        // The variable points to the temporary folder just while the components register, so their
        // entries land there and the test process goes on with its former setting.
        setenv("XDG_DATA_HOME", path().c_str(), 1);
        for (const char* component : components)
            EXPECT_EQ(platform::com::loadComponent((appDir() / component).string()).registerServer(),
                      platform::com::HResult::Ok);
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    }
    std::string path() const { return mHome.path().toStdString(); }
    static fs::path appDir() { return std::getenv("BRELLIX_APP_DIR"); }

private:
    // QTemporaryDir deletes the folder with the object, so a Registry has to live until the
    // program started on it has ended.
    QTemporaryDir mHome;
};

// Runs a copy of the program from inside the test folder, next to the files the case has prepared,
// and collects its exit code and error output.
Outcome runBrellix(const AppFolder& folder, const Registry& registry) {
    fs::copy_file(Registry::appDir() / "brellix", folder.file("brellix"),
                  fs::copy_options::overwrite_existing);
    QProcess process;
    // The child inherits the test's environment except for two settings: the registry folder of
    // this case, and Qt's offscreen platform, which needs no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", QString::fromStdString(registry.path()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(folder.file("brellix").string()), {});
    EXPECT_TRUE(process.waitForStarted());
    // Every folder here is broken, so the program must end on its own; a hang is a failure.
    if (!process.waitForFinished(30000)) {
        // kill() does not wait, so the second wait lets the program be gone before the QProcess
        // object is destroyed.
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), process.readAllStandardError().toStdString()};
}

// One broken setup: prepare fills the folder, components lists what gets registered, and every
// entry of messageParts must occur in the error output.
struct ProcessCase {
    const char* name;
    std::function<void(AppFolder&)> prepare;
    std::vector<const char*> components;
    std::vector<std::string> messageParts;
};

void PrintTo(const ProcessCase& c, std::ostream* out) {
    *out << c.name;
}

class ProcessFailureTest : public ::testing::TestWithParam<ProcessCase> {};

TEST_P(ProcessFailureTest, EndsWithItsMessageAndAFailureStatus) {
    AppFolder folder;
    GetParam().prepare(folder);
    const Registry registry(GetParam().components);
    const Outcome outcome = runBrellix(folder, registry);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.errorOutput;
    for (const std::string& part : GetParam().messageParts)
        EXPECT_NE(outcome.errorOutput.find(part), std::string::npos)
            << "'" << part << "' missing in: " << outcome.errorOutput;
}

// Nothing is wrong with this folder, so a case that uses it is about the component it leaves
// unregistered.
void complete(AppFolder& f) {
    f.writeMap();
    f.writeHouses({House{}, House{}});
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ProcessFailureTest,
    ::testing::Values(ProcessCase{"PennatrixNotRegistered",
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
                                      // The file exists but holds no picture, so the case looks
                                      // for the file's name and not for error 53 as with the
                                      // missing map.
                                      std::ofstream(f.file("zudurezmap640.jpg")) << "GIF89a no picture here";
                                      f.writeHouses({House{}});
                                  },
                                  {"Pennatrix.ocx", "Tallowmark.ocx"},
                                  {"zudurezmap640.jpg"}},
                      ProcessCase{"MissingDatabase",
                                  [](AppFolder& f) { f.writeMap(); },
                                  {"Pennatrix.ocx", "Tallowmark.ocx"},
                                  {"Run-time error '53'", "housedata.mdb"}},
                      ProcessCase{
                          "NullGarage",
                          [](AppFolder& f) {
                              f.writeMap();
                              housedb::TableData table = testing::housesTableOf({House{}, House{}, House{}});
                              // Every row gets an integer to suit the new column type, and then
                              // one loses its value. Index 2 counts from 0, so the message has to
                              // call it row 3.
                              table.column("Garage").type = housedb::ColumnType::Long;
                              for (auto& row : table.rows)
                                  row[table.indexOf("Garage")] = std::int64_t{1};
                              table.rows[2][table.indexOf("Garage")] = std::monostate{};
                              f.writeTable(table);
                          },
                          {"Pennatrix.ocx", "Tallowmark.ocx"},
                          {"Run-time error '94'", "row 3", "Garage"}}),
    [](const ::testing::TestParamInfo<ProcessCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace brellix
