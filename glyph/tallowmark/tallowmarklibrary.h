#pragma once

#include "platform/com/dispatch.h"
#include "platform/com/guid.h"
#include "platform/com/typeinfo.h"

namespace tallowmark {

using platform::com::Guid;

inline constexpr Guid kLibraryId{
    0xB62D3ED7, 0x2580, 0x4B8F, {0xB3, 0xB4, 0xA5, 0xBA, 0x35, 0xFA, 0x36, 0x38}};
// _houseSymbol, the default (dual) interface, and __houseSymbol, the event interface.
inline constexpr Guid kHouseSymbolIid{
    0x649B8C5A, 0x01C9, 0x40F4, {0xBA, 0x75, 0x62, 0xE0, 0xAD, 0x9B, 0xFD, 0xC2}};
inline constexpr Guid kHouseSymbolEventsIid{
    0x17720312, 0x234C, 0x440A, {0x80, 0x61, 0xC3, 0x73, 0x65, 0x49, 0x26, 0xC6}};
inline constexpr Guid kHouseSymbolClsid{
    0x61BA0B19, 0x4E96, 0x44D8, {0x88, 0xCB, 0xDB, 0x3C, 0xDE, 0xF2, 0x58, 0x34}};

enum HouseSymbolDispId : platform::com::DispId {
    kDispIdDetailsRequested = 1,
    kDispIdSymbolType = 0x68030002,
    kDispIdPriceLevel = 0x68030003,
    kDispIdSymbolSize = 0x68030004,
};

// The library's description of itself: what registration records and hosts bind by.
const platform::com::TypeLibrary& tallowmarkLibrary();

} // namespace tallowmark
