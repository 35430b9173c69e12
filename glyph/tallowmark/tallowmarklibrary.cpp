/*
 * Describes the control class, its properties and its one event in a type library, built once and
 * then shared by reference.
 */
#include "glyph/tallowmark/tallowmarklibrary.h"

#include "platform/com/controllibrary.h"

namespace tallowmark {

using namespace platform::com;
using platform::VariantType;

namespace {

TypeLibrary makeLibrary() {
    ControlClassInfo glyph{kLibraryId,      "Tallowmark", kHouseSymbolClsid,     "houseSymbol",
                           kHouseSymbolIid, {},           kHouseSymbolEventsIid, {}};
    addProperty(glyph.members, kDispIdSymbolType, "SymbolType", VariantType::Integer);
    addProperty(glyph.members, kDispIdPriceLevel, "PriceLevel", VariantType::Integer);
    addProperty(glyph.members, kDispIdSymbolSize, "SymbolSize", VariantType::Double);
    // Sinks receive the arguments by position, in this order, so moving a parameter changes what
    // handlers written against the event read.
    glyph.events = {MemberInfo{
        kDispIdDetailsRequested,
        "DetailsRequested",
        MemberKind::Method,
        VariantType::Empty,
        {ParamInfo{"Button", VariantType::Integer, false}, ParamInfo{"Shift", VariantType::Integer, false},
         ParamInfo{"X", VariantType::Single, false}, ParamInfo{"Y", VariantType::Single, false}}}};
    return controlLibrary(std::move(glyph));
}

} // namespace

const TypeLibrary& tallowmarkLibrary() {
    // Built on the first call, and only once even if several threads make it together.
    static const TypeLibrary library = makeLibrary();
    return library;
}

} // namespace tallowmark
