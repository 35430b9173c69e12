#include "app/startup/shownreport.h"

#include "app/startup/startup.h"
#include "app/window/frmmain.h"

#include <QEvent>
#include <QTimer>

#include <iostream>

namespace brellix {

namespace {

// Sees the window's first paint event go by and, through a zero timer, runs after the paint pass
// that delivered it (the children's paints and the copy to the screen included) has returned.
class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::function<void()> then)
        : QObject(&window)
        , mThen(std::move(then)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                const std::function<void()> then = std::move(mThen);
                deleteLater();
                then();
            });
        }
        return false;
    }

private:
    std::function<void()> mThen;
};

} // namespace

void afterFirstPaint(QWidget& window, std::function<void()> then) {
    new FirstPaintWatch(window, std::move(then));
}

void exitWhenShownIfAsked(FrmMain& form) {
    if (qEnvironmentVariableIsEmpty("BRELLIX_EXIT_WHEN_SHOWN"))
        return;
    FrmMain* f = &form;
    afterFirstPaint(form, [f] {
        if (f->isVisible())
            std::cout << "Brellix window shown with " << f->houseCount() << " houses" << std::endl;
        cmdExitClick(*f);
    });
}

} // namespace brellix
