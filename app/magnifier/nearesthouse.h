#pragma once

#include <QPointF>

#include <cstdint>

namespace brellix {

class FrmMain;

// The house whose shown map glyph has its centre nearest point (map pixels); on a tie the glyph in
// front, the one a click there would reach first. 0 when no glyph is shown.
std::int16_t nearestShownHouse(const FrmMain& form, QPointF point);

} // namespace brellix
