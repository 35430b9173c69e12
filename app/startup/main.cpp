#include "app/startup/commandline.h"
#include "app/startup/shownreport.h"
#include "app/startup/startup.h"
#include "app/window/frmmain.h"
#include "brellixversion.h"
#include "platform/runtime/errorreport.h"
#include "platform/runtime/programfolder.h"

#include <QApplication>

#include <iostream>
#include <memory>

int main(int argc, char* argv[]) {
    // Help, version and wrong arguments need no display, so they are answered before Qt starts.
    const brellix::CommandLine commandLine = brellix::parseCommandLine({argv + 1, argv + argc});
    switch (commandLine.action) {
    case brellix::CommandLine::Action::ShowHelp:
        std::cout << brellix::kBrellixHelp;
        return 0;
    case brellix::CommandLine::Action::ShowVersion:
        std::cout << "brellix (Brellix) " BRELLIX_VERSION "\n";
        return 0;
    case brellix::CommandLine::Action::Refuse:
        std::cerr << "brellix: " << commandLine.problem << "\n" << brellix::kBrellixUsage;
        return 2;
    case brellix::CommandLine::Action::Run:
        break;
    }
    if (const auto missing = brellix::missingDisplay()) {
        std::cerr << "brellix: cannot open a display: " << *missing << "\n";
        return 1;
    }
    brellix::reportDisplayFailureWhileStarting(true);
    QApplication application(argc, argv);
    brellix::reportDisplayFailureWhileStarting(false);
    QApplication::setApplicationName(QStringLiteral("Brellix")); // the title of its message boxes
    // The desktop entry's name, so that a Wayland desktop shows the window with its entry's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.brellix.Brellix"));
    std::unique_ptr<brellix::FrmMain> form;
    platform::runGuarded([&] {
        // First: without its own folder the program would read another folder's data files. Not
        // needed when the data folder is given.
        const std::filesystem::path folder = brellix::dataFolderFor(commandLine, platform::programFolder);
        form = std::make_unique<brellix::FrmMain>();
        brellix::connectHandlers(*form);
        brellix::loadFrmMain(*form, folder);
    });
    form->show();
    brellix::exitWhenShownIfAsked(*form);
    return application.exec();
}
