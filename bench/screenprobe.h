#pragma once

#include <QPoint>
#include <QRect>

#include <memory>
#include <string>
#include <vector>

namespace brellix::bench {

// A connection of its own to the X server the program shows its windows on: it moves the pointer
// and presses its button through the XTest extension, as a user's hand would, and reads back the
// pixels the server holds. Kept apart so that Xlib's macros never meet Qt's headers.
class ScreenProbe {
public:
    // Nothing, with the reason in why, when no X server with XTest is reachable.
    static std::unique_ptr<ScreenProbe> open(std::string& why);
    ~ScreenProbe();
    ScreenProbe(const ScreenProbe&) = delete;
    ScreenProbe& operator=(const ScreenProbe&) = delete;

    void movePointer(QPoint screen);
    void setLeftButton(bool down);
    // The bytes of the screen's pixels in area, as the server holds them now.
    std::vector<char> pixels(const QRect& area);

private:
    struct Display;
    explicit ScreenProbe(Display* display);
    Display* mDisplay;
};

} // namespace brellix::bench
