#pragma once

namespace brellix {

class FrmMain;
struct FilterControlsState;

// The filter controls of the window as they stand now.
FilterControlsState readFilterControls(const FrmMain& form);

// One full pass over every house: each house's map glyph and magnifier glyph are shown exactly when
// the house passes every filter control as it stands now.
void applyFilters(FrmMain& form);

// Connects every filter control to its handler: the value labels, then applyFilters.
void connectFilterHandlers(FrmMain& form);

} // namespace brellix
