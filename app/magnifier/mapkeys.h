#pragma once

#include <QPointF>

#include <cstdint>

namespace brellix {

class FrmMain;

// The map by keys while it has the focus. The arrow keys move the magnifier's corner by one map pixel
// (ten with Shift) as a left-button drag to there would; Enter and Space click the shown glyph
// nearest to the corner, so that the details panel shows its house. Other keys do nothing.
void picMapKeyDown(FrmMain& form, int key, int shift);

// The house whose shown map glyph has its centre nearest point (map pixels); on a tie the glyph in
// front, the one a click there would reach first. 0 when no glyph is shown.
std::int16_t nearestShownHouse(const FrmMain& form, QPointF point);

} // namespace brellix
