/*
 * Starts Qt, then creates the window, connects its handlers and loads its data in that order under
 * one error guard, before showing it and running the event loop.
 */
#include "app/window/frmmain.h"
#include "app/window/startup.h"
#include "platform/runtime/errorreport.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    std::unique_ptr<brellix::FrmMain> form;
    platform::runGuarded([&] {
        form = std::make_unique<brellix::FrmMain>();
        brellix::connectHandlers(*form);
        brellix::loadFrmMain(*form, QCoreApplication::applicationDirPath().toStdString());
    });
    form->show();
    return application.exec();
}
