#pragma once

#include "platform/com/dispatch.h"

#include <string_view>

// What Brellix relies on of Tallowmark's houseSymbol, the house glyph control. Brellix reaches it
// only late-bound, through these dispatch ids.
namespace brellix::glyph {

inline constexpr std::string_view kHouseSymbolProgId = "Tallowmark.houseSymbol";

// Properties of the default interface _houseSymbol.
inline constexpr platform::com::DispId kDispIdSymbolType = 0x68030002; // Integer
inline constexpr platform::com::DispId kDispIdPriceLevel = 0x68030003; // Integer
inline constexpr platform::com::DispId kDispIdSymbolSize = 0x68030004; // Double

// Event of the source interface __houseSymbol: DetailsRequested(Button, Shift, X, Y), raised by a
// left press on the glyph. Button and Shift are Integer bit masks (1 left, 2 right, 4 middle;
// 1 Shift, 2 Ctrl, 4 Alt); X and Y are Single, the press in pixels from the glyph box's top-left.
// A control array puts the element's Index in front of them.
inline constexpr platform::com::DispId kDispIdDetailsRequested = 1;
inline constexpr int kDetailsRequestedArgCount = 4;

} // namespace brellix::glyph
