/*
 * Builds the control's type library from the identities in pennatrixids.h. build() fills a
 * ControlClassInfo with three Integer properties and the Changed event, then hands it to
 * controlLibrary(). Callers use pennatrixLibrary(), which keeps the result.
 */
#include "ActiveX_Slider/pennatrixlibrary.h"

#include "ActiveX_Slider/pennatrixids.h"

#include "platform/com/controllibrary.h"

namespace pennatrixocx {

namespace {

using namespace platform::com;
using platform::VariantType;

TypeLibrary build() {
    ControlClassInfo slider{kLibId,          "Pennatrix", kRangeSliderClsid,     "rangeSlider",
                            kRangeSliderIid, {},          kRangeSliderEventsIid, {}};
    addProperty(slider.members, kDispRange, "Range", VariantType::Integer, "New_Range");
    addProperty(slider.members, kDispRangeLeft, "RangeLeft", VariantType::Integer, "new_left");
    addProperty(slider.members, kDispRangeRight, "RangeRight", VariantType::Integer, "new_right");
    slider.events = {{kDispChanged,
                      "Changed",
                      MemberKind::Method,
                      VariantType::Empty,
                      {{"Left", VariantType::Integer, true}, {"Right", VariantType::Integer, true}}}};
    return controlLibrary(std::move(slider));
}

} // namespace

const TypeLibrary& pennatrixLibrary() {
    // Built on the first call, and only once even if threads race to it; later calls return the
    // same object.
    static const TypeLibrary library = build();
    return library;
}

} // namespace pennatrixocx
