#include "platform/controls/sitefocus.h"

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
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace platform::controls
