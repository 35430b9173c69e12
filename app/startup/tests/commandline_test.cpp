// The command line of brellix: parsing, the data folder it leads to, and the window opened on it.
#include "app/startup/commandline.h"
#include "app/startup/startup.h"
#include "app/startup/tests/windowfixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace brellix {
namespace {

using Action = CommandLine::Action;
using testing::AppFolder;
using testing::House;

// One row of the table: the arguments to parse and the outcome expected. The marks are replaced in
// the problem text as well as in the arguments, since the real paths are known only when the test
// runs.
struct ParseCase {
    const char* name;
    // "@dir" stands for an existing folder, "@file" for a file; "@loop" for the system's words for a
    // loop of links, in the language of the test's locale.
    std::vector<std::string> arguments;
    Action action;
    std::string problem; // for Refuse
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the raw contents of the struct.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

// Each test gets a temporary folder of its own, deleted afterwards, because the parser looks at
// the real file system.
class CommandLineParsing : public ::testing::TestWithParam<ParseCase> {
protected:
    QTemporaryDir mDir;
};

TEST_P(CommandLineParsing, GivesTheActionOrSaysWhatIsWrong) {
    const std::string dir = mDir.path().toStdString();
    const std::string file = dir + "/houses.csv";
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // anything is parsed.
    std::ofstream(file) << "X,Y\n";
    // A link to itself: no one, root neither, can look through it.
    std::filesystem::create_symlink("link", dir + "/link");
    // Replaces the first occurrence of each mark. "the data folder @dir/link cannot be read:
    // @loop" thus gets both the folder and the system's message.
    const auto substituted = [&](std::string text) {
        const std::string loop = std::make_error_code(std::errc::too_many_symbolic_link_levels).message();
        for (const auto& [mark, path] :
             {std::pair{"@dir", dir}, std::pair{"@file", file}, std::pair{"@loop", loop}}) {
            if (const auto at = text.find(mark); at != std::string::npos)
                text.replace(at, std::string(mark).size(), path);
        }
        return text;
    };
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments)
        arguments.push_back(substituted(argument));

    const CommandLine parsed = parseCommandLine(arguments);
    EXPECT_EQ(parsed.action, GetParam().action);
    // Also checks that the problem stays empty when nothing is refused.
    EXPECT_EQ(parsed.problem, substituted(GetParam().problem));
    // Without arguments the folder is left empty, so there is nothing to compare with dir.
    if (parsed.action == Action::Run && !arguments.empty()) {
        EXPECT_EQ(parsed.dataFolder, dir);
    }
}

// DataTwice names an existing folder both times, so only the repetition can be the reason for its
// refusal.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineParsing,
    ::testing::Values(
        ParseCase{"Nothing", {}, Action::Run, ""},
        ParseCase{"DataFolder", {"--data", "@dir"}, Action::Run, ""},
        ParseCase{"DataFolderWithEquals", {"--data=@dir"}, Action::Run, ""},
        ParseCase{"Help", {"--help"}, Action::ShowHelp, ""},
        ParseCase{"HelpAfterData", {"--data", "@dir", "-h"}, Action::ShowHelp, ""},
        ParseCase{"Version", {"--version"}, Action::ShowVersion, ""},
        ParseCase{"DataWithoutFolder", {"--data"}, Action::Refuse, "--data needs a folder"},
        ParseCase{"DataEmpty", {"--data="}, Action::Refuse, "--data needs a folder"},
        ParseCase{"DataTwice", {"--data", "@dir", "--data", "@dir"}, Action::Refuse, "--data is given twice"},
        ParseCase{"MissingFolder",
                  {"--data", "@dir/none"},
                  Action::Refuse,
                  "the data folder @dir/none does not exist"},
        ParseCase{"LinkLoopForFolder",
                  {"--data", "@dir/link"},
                  Action::Refuse,
                  "the data folder @dir/link cannot be read: @loop"},
        ParseCase{
            "FileForFolder", {"--data", "@file"}, Action::Refuse, "the data folder @file is not a folder"},
        ParseCase{"UnknownOption", {"--colour"}, Action::Refuse, "unknown option --colour"},
        ParseCase{"StrayArgument", {"houses.mdb"}, Action::Refuse, "unexpected argument houses.mdb"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

std::filesystem::path optBrellix() {
    return "/opt/brellix";
}

// The application folder may not be found; it must not be looked for when it is not needed.
std::filesystem::path notToBeAskedFor() {
    // ADD_FAILURE records the failure and carries on, so a path can still be returned.
    ADD_FAILURE() << "the application folder was asked for";
    return {};
}

TEST(DataFolder, IsTheApplicationFolderUnlessOneIsGiven) {
    EXPECT_EQ(dataFolderFor(parseCommandLine({}), optBrellix), "/opt/brellix");
    QTemporaryDir dir;
    // A relative path with "/." at its end exercises both steps of dataFolderFor: it is made
    // absolute, then normalised. Normalising "/tmp/x/." leaves "/tmp/x/", and the trailing
    // separator counts when paths are compared, which is why the expected path ends in an empty
    // element.
    const std::filesystem::path relative =
        std::filesystem::relative(dir.path().toStdString(), std::filesystem::current_path());
    const CommandLine given = parseCommandLine({"--data", relative.string() + "/."});
    ASSERT_EQ(given.action, Action::Run) << given.problem;
    EXPECT_EQ(dataFolderFor(given, notToBeAskedFor), std::filesystem::path(dir.path().toStdString()) / "");
}

TEST(DataFolder, TheWindowOpensOnTheFilesOfTheFolderGiven) {
    testing::registerComponents();
    AppFolder folder;
    // The picture's size and the number of houses written here are looked for on the form at the
    // end: one shows that the map was read from this folder, the other that the database was.
    folder.writeMap(testing::testMapPicture().scaled(320, 351));
    folder.writeHouses({House{}, House{}, House{}});
    const CommandLine commandLine = parseCommandLine({"--data", folder.path().string()});
    ASSERT_EQ(commandLine.action, Action::Run) << commandLine.problem;

    FrmMain form;
    connectHandlers(form);
    loadFrmMain(form, dataFolderFor(commandLine, notToBeAskedFor));
    EXPECT_EQ(form.houseCount(), 3);
    EXPECT_EQ(form.picMap->picture().size(), QSize(320, 351));
}

} // namespace
} // namespace brellix
