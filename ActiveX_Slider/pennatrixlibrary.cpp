#include "pennatrixlibrary.h"

#include "pennatrixids.h"

namespace pennatrix {

namespace {

using namespace platform::com;
using platform::VariantType;

MemberInfo propertyGet(DispId id, const char* name) {
    return {id, name, MemberKind::PropertyGet, VariantType::Integer, {}};
}

MemberInfo propertyPut(DispId id, const char* name, const char* parameter) {
    return {
        id, name, MemberKind::PropertyPut, VariantType::Integer, {{parameter, VariantType::Integer, false}}};
}

TypeInfo defaultInterface() {
    return {kRangeSliderIid,
            "_rangeSlider",
            kTypeDual | kTypeHidden | kTypeDispatchable,
            {propertyGet(kDispRange, "Range"), propertyPut(kDispRange, "Range", "New_Range"),
             propertyGet(kDispRangeLeft, "RangeLeft"), propertyPut(kDispRangeLeft, "RangeLeft", "new_left"),
             propertyGet(kDispRangeRight, "RangeRight"),
             propertyPut(kDispRangeRight, "RangeRight", "new_right")}};
}

TypeInfo eventInterface() {
    return {kRangeSliderEventsIid,
            "__rangeSlider",
            kTypeHidden | kTypeDispatchable,
            {{kDispChanged,
              "Changed",
              MemberKind::Method,
              VariantType::Empty,
              {{"Left", VariantType::Integer, true}, {"Right", VariantType::Integer, true}}}}};
}

TypeLibrary build() {
    TypeLibrary library;
    library.libId = kLibId;
    library.name = "Pennatrix";
    library.majorVersion = 1;
    library.minorVersion = 0;
    library.lcid = 0x409;
    library.flags = kLibControl;
    library.interfaces = {defaultInterface(), eventInterface()};
    library.classes = {{kRangeSliderClsid, "rangeSlider", kRangeSliderProgId, kTypeControl | kTypeCanCreate,
                        kRangeSliderIid, kRangeSliderEventsIid}};
    return library;
}

} // namespace

const TypeLibrary& pennatrixLibrary() {
    static const TypeLibrary library = build();
    return library;
}

} // namespace pennatrix
