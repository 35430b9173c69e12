#pragma once

#include <cstdint>

namespace brellix {

class FrmMain;

// Shows house index in the details panel: its attributes, and the glyph its map glyph has now.
// Throws RuntimeError(SubscriptOutOfRange) for an index outside the house table.
void showHouseDetails(FrmMain& form, std::int16_t index);

// A glyph on the map or in the magnifier asks for its house's details.
void connectDetailsHandlers(FrmMain& form);

} // namespace brellix
