#include "platform/controls/sitefocus.h"

#include "platform/controls/focusrect.h"
#include "platform/controls/windowlesssite.h"

#include <QPainter>

namespace platform::controls {

SiteFocus::SiteFocus(QWidget* container, WindowlessSite* site)
    : QWidget(container)
    , mSite(site) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
    follow();
}

void SiteFocus::follow() {
    setGeometry(mSite->pixelRect());
    setVisible(mSite->isVisible());
}

// Nothing but the focus: the site under it paints itself in its container.
void SiteFocus::paintEvent(QPaintEvent*) {
    if (!hasFocus())
        return;
    QPainter painter(this);
    drawFocusRect(painter, *this);
}

} // namespace platform::controls
