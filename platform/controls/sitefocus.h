#pragma once

#include <QWidget>

namespace platform::controls {

class WindowlessSite;

// A windowless site's stop in its window's tab order: a widget over the site's box, in the site's
// container (the widget that holds the site's table), that takes the focus by Tab alone, lets the pointer
// through to the site, draws the focus around the box and is what a screen reader reads for the site. A site
// tells no one when it is shown or hidden, so whatever shows, hides or moves it calls follow() afterwards.
class SiteFocus : public QWidget {
    Q_OBJECT

public:
    SiteFocus(QWidget* container, WindowlessSite* site);

    // Takes the site's box and Visible.
    void follow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WindowlessSite* mSite;
};

} // namespace platform::controls
