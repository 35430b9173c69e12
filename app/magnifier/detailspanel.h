#pragma once

#include <cstdint>

class QString;

namespace brellix {

class FrmMain;

// Shows house index in the details panel: its attributes, and the glyph its map glyph has now.
// Throws RuntimeError(SubscriptOutOfRange) for an index outside the house table.
void showHouseDetails(FrmMain& form, std::int16_t index);

// Writes value label k of the panel; a screen reader reads it with its heading ("Price: $150000").
void setDetailsValue(FrmMain& form, int k, const QString& text);

// Shows or hides the details glyph together with its stop in the tab order.
void setDetailsGlyphVisible(FrmMain& form, bool visible);

// A glyph on the map or in the magnifier asks for its house's details.
void connectDetailsHandlers(FrmMain& form);

} // namespace brellix
