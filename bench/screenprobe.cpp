/*
 * Injects pointer events into the X server and copies pixels back from its root window, over one
 * connection held for the probe's lifetime. Opening checks for the display and XTest before a
 * probe exists, so the other methods use the connection without testing it again. Motion and
 * button requests are flushed at once and not waited for, while reading pixels waits for the
 * server's reply.
 */
#include "bench/screenprobe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>

namespace brellix::bench {

struct ScreenProbe::Display {
    ::Display* x;
};

std::unique_ptr<ScreenProbe> ScreenProbe::open(std::string& why) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        why = "DISPLAY is not set";
        return nullptr;
    }
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) {
        why = std::string("cannot open the display ") + name;
        return nullptr;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(x, &event, &error, &major, &minor)) {
        // No probe owns the connection yet, so it is closed here; after a successful open the
        // destructor does it.
        XCloseDisplay(x);
        why = std::string("the X server of ") + name + " has no XTest extension";
        return nullptr;
    }
    return std::unique_ptr<ScreenProbe>(new ScreenProbe(new Display{x}));
}

ScreenProbe::ScreenProbe(Display* display)
    : mDisplay(display) {}

ScreenProbe::~ScreenProbe() {
    XCloseDisplay(mDisplay->x);
    delete mDisplay;
}

void ScreenProbe::movePointer(QPoint screen) {
    XTestFakeMotionEvent(mDisplay->x, -1, screen.x(), screen.y(), CurrentTime);
    // Without the flush the request could stay in Xlib's buffer until a later call sends it.
    XFlush(mDisplay->x);
}

void ScreenProbe::setLeftButton(bool down) {
    XTestFakeButtonEvent(mDisplay->x, 1, down ? True : False, CurrentTime);
    XFlush(mDisplay->x);
}

std::vector<char> ScreenProbe::pixels(const QRect& area) {
    // The area must lie on the screen, as the X protocol answers a request beyond the root window
    // with an error instead of an image.
    XImage* image = XGetImage(mDisplay->x, DefaultRootWindow(mDisplay->x), area.x(), area.y(),
                              unsigned(area.width()), unsigned(area.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<char> bytes(image->data,
                            image->data + std::size_t(image->bytes_per_line) * std::size_t(image->height));
    XDestroyImage(image);
    return bytes;
}

} // namespace brellix::bench
