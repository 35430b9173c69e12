#pragma once

namespace brellix {

class FrmMain;

// With BRELLIX_EXIT_WHEN_SHOWN set in the environment, the program says on standard output that its
// window is on screen and how many houses it shows, then ends through Exit. An installation check
// can so tell a start that worked from one that failed, with nobody looking at the screen.
void exitWhenShownIfAsked(FrmMain& form);

} // namespace brellix
