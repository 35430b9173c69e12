#include "glyph/tallowmark/tallowmarklibrary.h"

namespace tallowmark {

using namespace platform::com;
using platform::VariantType;

namespace {

void addProperty(TypeInfo& info, DispId id, const char* name, VariantType type) {
    info.members.push_back(MemberInfo{id, name, MemberKind::PropertyGet, type, {}});
    info.members.push_back(
        MemberInfo{id, name, MemberKind::PropertyPut, type, {ParamInfo{"value", type, false}}});
}

TypeInfo defaultInterface() {
    TypeInfo info;
    info.iid = kHouseSymbolIid;
    info.name = "_houseSymbol";
    info.flags = kTypeHidden | kTypeDual | kTypeDispatchable;
    addProperty(info, kDispIdSymbolType, "SymbolType", VariantType::Integer);
    addProperty(info, kDispIdPriceLevel, "PriceLevel", VariantType::Integer);
    addProperty(info, kDispIdSymbolSize, "SymbolSize", VariantType::Double);
    return info;
}

TypeInfo eventInterface() {
    TypeInfo info;
    info.iid = kHouseSymbolEventsIid;
    info.name = "__houseSymbol";
    info.flags = kTypeHidden | kTypeDispatchable;
    info.members.push_back(MemberInfo{
        kDispIdDetailsRequested,
        "DetailsRequested",
        MemberKind::Method,
        VariantType::Empty,
        {ParamInfo{"Button", VariantType::Integer, false}, ParamInfo{"Shift", VariantType::Integer, false},
         ParamInfo{"X", VariantType::Single, false}, ParamInfo{"Y", VariantType::Single, false}}});
    return info;
}

TypeLibrary makeLibrary() {
    TypeLibrary library;
    library.libId = kLibraryId;
    library.name = "Tallowmark";
    library.majorVersion = 1;
    library.minorVersion = 0;
    library.lcid = 0x409;
    library.flags = kLibControl;
    library.interfaces = {defaultInterface(), eventInterface()};
    library.classes = {CoClassInfo{kHouseSymbolClsid, "houseSymbol", "Tallowmark.houseSymbol",
                                   kTypeControl | kTypeCanCreate, kHouseSymbolIid, kHouseSymbolEventsIid}};
    return library;
}

} // namespace

const TypeLibrary& tallowmarkLibrary() {
    static const TypeLibrary library = makeLibrary();
    return library;
}

} // namespace tallowmark
