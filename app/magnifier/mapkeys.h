#pragma once

namespace brellix {

class FrmMain;

// The map by keys while it has the focus. The arrow keys move the magnifier's corner by one map pixel
// (ten with Shift) as a left-button drag to there would; Enter and Space click the shown glyph
// nearest to the corner, so that the details panel shows its house. Other keys do nothing.
void picMapKeyDown(FrmMain& form, int key, int shift);

// The map's keys go to picMapKeyDown.
void connectMapKeys(FrmMain& form);

} // namespace brellix
