#include "app/startup/shownreport.h"

#include "app/startup/startup.h"
#include "app/window/frmmain.h"

#include <QTimer>

#include <iostream>

namespace brellix {

void exitWhenShownIfAsked(FrmMain& form) {
    if (qEnvironmentVariableIsEmpty("BRELLIX_EXIT_WHEN_SHOWN"))
        return;
    FrmMain* f = &form;
    // A zero timer runs once the event loop has handled the show and the first paint queued before it.
    QTimer::singleShot(0, f, [f] {
        if (f->isVisible())
            std::cout << "Brellix window shown with " << f->houseCount() << " houses" << std::endl;
        cmdExitClick(*f);
    });
}

} // namespace brellix
