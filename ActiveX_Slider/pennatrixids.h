#pragma once

#include "platform/com/dispatch.h"
#include "platform/com/guid.h"

// The identities by which hosts bind to Pennatrix: header only, so a host needs nothing else of it.
namespace pennatrixocx {

using platform::com::DispId;
using platform::com::Guid;

constexpr Guid kLibId{0xBA225FDC, 0xFD80, 0x4A6F, {0x86, 0xA0, 0x95, 0x38, 0xCB, 0x58, 0xCB, 0xF1}};
constexpr Guid kRangeSliderIid{0x54CD3607, 0xA5A0, 0x4500, {0xA6, 0x9C, 0x80, 0x08, 0x1E, 0x3B, 0xD5, 0xDB}};
constexpr Guid kRangeSliderClsid{
    0xB9970BA4, 0x4B70, 0x45BC, {0xB8, 0x43, 0x14, 0x78, 0x10, 0x64, 0x25, 0x42}};
constexpr Guid kRangeSliderEventsIid{
    0x58F39686, 0x1592, 0x4854, {0xB2, 0xCF, 0x96, 0x6B, 0xD2, 0xCE, 0x80, 0xD8}};

constexpr const char* kRangeSliderProgId = "Pennatrix.rangeSlider";

// The dynamic properties by which a host tells a screen reader the units of the thumbs' values, set
// on the control's window beside its accessible name: the value is multiplied by kValueTextScale (an
// int, 1 when unset) and written with the locale's thousands separators into the %1 of
// kValueTextFormat, so "$%1" at a scale of 1000 reads 102 as "$102,000". Without a format a reader
// speaks the bare number.
inline constexpr const char* kValueTextFormat = "pennatrixValueTextFormat";
inline constexpr const char* kValueTextScale = "pennatrixValueTextScale";

// _rangeSlider
constexpr DispId kDispRange = 0x68030002;
constexpr DispId kDispRangeLeft = 0x68030001;
constexpr DispId kDispRangeRight = 0x68030000;
// __rangeSlider
constexpr DispId kDispChanged = 1;

} // namespace pennatrixocx
