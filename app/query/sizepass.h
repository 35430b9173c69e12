#pragma once

namespace brellix {

class FrmMain;

// Gives both glyphs of every house the size that encodes the attributes checked in the "Show" column.
void updateSymbolSizes(FrmMain& form);

// Connects the "Show" boxes: each click recomputes the sizes and runs no filter pass.
void connectSizeHandlers(FrmMain& form);

} // namespace brellix
