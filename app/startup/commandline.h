#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brellix {

// What the command line of brellix asks for.
struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Run;
    std::filesystem::path dataFolder; // from --data DIR; empty: the application folder
    std::string problem;              // for Refuse: what is wrong, for standard error
};

// The arguments after the program name: --help, --version, --data DIR (or --data=DIR). A data
// folder that does not exist or is not a folder is refused here, before anything loads.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The folder the database and the map are read from: the data folder when one was given, as an
// absolute path so that messages name the files in full, else the application folder, which is
// asked for only then (finding it may fail).
std::filesystem::path dataFolderFor(const CommandLine& commandLine,
                                    const std::function<std::filesystem::path()>& applicationFolder);

extern const char* const kBrellixHelp;
extern const char* const kBrellixUsage;

// Why no window can be opened, when that is clear before Qt tries: no display is named at all.
std::optional<std::string> missingDisplay();

// While the application is constructed, a failure to open the display ends the program with the one
// line "brellix: cannot open a display: ..." and status 1, instead of Qt's abort.
void reportDisplayFailureWhileStarting(bool on);

} // namespace brellix
