/*
 * Turns the arguments into a CommandLine, picks the folder the data files are read from, and words
 * the message for a display that cannot be opened. parseCommandLine leaves the folder's checks to
 * withDataFolder, and a refusal carries its text in problem. For the display, missingDisplay only
 * looks at the environment, while startupMessages, once installed, keeps the first platform
 * warning in a shared static string until a fatal message makes it the reason printed.
 */
#include "app/startup/commandline.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace brellix {

const char* const kBrellixHelp =
    "Usage: brellix [--data DIR]\n"
    "Show houses for sale on a street map and narrow them down by dynamic query.\n"
    "\n"
    "Brellix reads the house database housedata.mdb and the map zudurezmap640.jpg from the folder\n"
    "the program lies in.\n"
    "\n"
    "  --data DIR   read housedata.mdb and zudurezmap640.jpg from DIR instead\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Make housedata.mdb from a CSV file of your own houses with brellix-housedb.\n"
    "\n"
    "Exit status: 0 after Exit, 1 when the window cannot open or a file cannot be read,\n"
    "2 for wrong arguments.\n";

const char* const kBrellixUsage = "usage: brellix [--data DIR] [--help] [--version]\n"
                                  "Try 'brellix --help' for more information.\n";

namespace {

CommandLine refuse(std::string problem) {
    return {CommandLine::Action::Refuse, {}, std::move(problem)};
}

CommandLine withDataFolder(const std::string& folder) {
    if (folder.empty())
        return refuse("--data needs a folder");
    // With an error_code, status does not throw. A missing path may set the error as well, hence
    // the look at the type before calling it unreadable.
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    // A folder that cannot be looked at (no permission, a loop of links) is not a missing one.
    if (error && status.type() != std::filesystem::file_type::not_found)
        return refuse("the data folder " + folder + " cannot be read: " + error.message());
    if (!std::filesystem::exists(status))
        return refuse("the data folder " + folder + " does not exist");
    if (!std::filesystem::is_directory(status))
        return refuse("the data folder " + folder + " is not a folder");
    return {CommandLine::Action::Run, folder, {}};
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine result;
    bool dataGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Returns at once, so help wins over a folder already accepted, but not over an earlier
        // mistake: "--colour --help" is refused.
        if (argument == "--help" || argument == "-h")
            return {CommandLine::Action::ShowHelp, {}, {}};
        if (argument == "--version")
            return {CommandLine::Action::ShowVersion, {}, {}};
        std::string folder;
        if (argument == "--data") {
            if (i + 1 == arguments.size())
                return refuse("--data needs a folder");
            // Steps over the folder, which is taken as it stands even if it begins with a dash.
            folder = arguments[++i];
        } else if (argument.rfind("--data=", 0) == 0) {
            // 7 is the length of "--data="; with nothing after it the folder is empty and
            // withDataFolder refuses it.
            folder = argument.substr(7);
        } else {
            return refuse((argument.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") +
                          argument);
        }
        // Comes before the folder is examined, so a second --data is reported as a repeat even
        // when its folder is missing.
        if (dataGiven)
            return refuse("--data is given twice");
        dataGiven = true;
        result = withDataFolder(folder);
        if (result.action == CommandLine::Action::Refuse)
            return result;
    }
    return result;
}

std::filesystem::path dataFolderFor(const CommandLine& commandLine,
                                    const std::function<std::filesystem::path()>& applicationFolder) {
    if (commandLine.dataFolder.empty())
        return applicationFolder();
    return std::filesystem::absolute(commandLine.dataFolder).lexically_normal();
}

// QT_QPA_PLATFORM counts as well, because a platform such as offscreen needs no display server.
std::optional<std::string> missingDisplay() {
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            return std::nullopt;
    }
    return "neither DISPLAY nor WAYLAND_DISPLAY is set; start Brellix in a desktop session, or under "
           "xvfb-run";
}

namespace {

QString& platformComplaint() {
    static QString complaint;
    return complaint;
}

// Qt says why the platform failed in a warning of a qt.qpa category, then ends with a fatal message.
void startupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        // Without an earlier platform warning, the first line of the fatal message has to do.
        const QString reason =
            platformComplaint().isEmpty() ? message.section('\n', 0, 0) : platformComplaint();
        std::fprintf(stderr, "brellix: cannot open a display: %s\n", qPrintable(reason));
        std::fflush(stderr);
        // Returning from a fatal message would let Qt abort. _Exit runs no destructors or exit
        // handlers and need not flush streams, hence the fflush before it.
        std::_Exit(1);
    }
    if (context.category && QByteArray(context.category).startsWith("qt.qpa")) {
        // Later platform warnings are dropped, and the first is printed only if a fatal message
        // follows.
        if (platformComplaint().isEmpty())
            platformComplaint() = message;
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

void reportDisplayFailureWhileStarting(bool on) {
    // A null handler brings back Qt's own.
    qInstallMessageHandler(on ? startupMessages : nullptr);
}

} // namespace brellix
