#pragma once

namespace brellix {

class FrmMain;
struct FilterBounds;

// The bounds of a pass as the window's filter controls stand now, each criterion read from its controls.
FilterBounds boundsOfControls(const FrmMain& form);

// One full pass over every house: each house's map glyph and magnifier glyph are shown exactly when
// the house passes every filter control as it stands now.
void applyFilters(FrmMain& form);

// Connects every filter control to its handler: the value labels, then applyFilters.
void connectFilterHandlers(FrmMain& form);

} // namespace brellix
