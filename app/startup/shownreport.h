#pragma once

#include <functional>

class QWidget;

namespace brellix {

class FrmMain;

// With BRELLIX_EXIT_WHEN_SHOWN set in the environment, the program says on standard output that its
// window is on screen and how many houses it shows, then ends through Exit. An installation check
// can so tell a start that worked from one that failed, with nobody looking at the screen, and a
// measure of the start-up takes the first paint in.
void exitWhenShownIfAsked(FrmMain& form);

// Calls then once, after the first paint of window has been handled to its end.
void afterFirstPaint(QWidget& window, std::function<void()> then);

} // namespace brellix
