#pragma once

#include "platform/com/classfactory.h"
#include "platform/com/comptr.h"
#include "platform/com/controlhosting.h"
#include "platform/com/dispatch.h"
#include "platform/com/eventcolumns.h"
#include "platform/com/propertycolumns.h"
#include "platform/com/registry.h"

#include <cstdint>
#include <span>

namespace platform::com {
class TypeLibrary;
}

namespace brellix::glyph {

// One new glyph seen through both interfaces its container needs.
struct HouseSymbolInstance {
    platform::com::ComPtr<platform::com::IDispatch> dispatch;
    platform::com::ComPtr<platform::com::IWindowlessControl> control;
};

// Creates houseSymbol glyphs. The class is found once through the registry; after that each glyph
// costs one call of its class factory instead of a registry read (start-up creates ~65,000).
class HouseSymbolFactory {
public:
    // Throws platform::RuntimeError (ClassNotRegistered, naming the class and how to register it)
    // when Tallowmark.houseSymbol cannot be created.
    explicit HouseSymbolFactory(const platform::com::Registry& registry = platform::com::Registry());

    HouseSymbolInstance create() const;

    // SymbolSize of glyphs[k] := sizes[k], as a put on each in turn would leave them, in one call of the
    // class where it writes many glyphs at once. Throws platform::RuntimeError like a failed put.
    void setSymbolSizes(std::span<platform::com::IDispatch* const> glyphs,
                        std::span<const double> sizes) const;

    // Property id of glyphs[k] := values[k] for a 16-bit property (SymbolType, PriceLevel), as
    // setSymbolSizes writes sizes.
    void setInt16s(platform::com::DispId id, std::span<platform::com::IDispatch* const> glyphs,
                   std::span<const std::int16_t> values) const;
    // values[k] := property id of glyphs[k] for a 16-bit property, in one call of the class where it
    // reads many glyphs at once, else by a get of each. Throws platform::RuntimeError like a failed get.
    void getInt16s(platform::com::DispId id, std::span<platform::com::IDispatch* const> glyphs,
                   std::span<std::int16_t> values) const;
    // glyphs[k] raises its events to sink with tags[k] first (IEventColumns), in one call of the class;
    // false, with none of them left a tagged sink, where the class does not do it for all of them: each
    // glyph is then to be advised a sink of its own.
    bool adviseTagged(std::span<platform::com::IDispatch* const> glyphs, std::span<const std::int16_t> tags,
                      platform::com::IDispatch* sink) const;
    // The class object's column writes, or null when the class writes each glyph only through its puts.
    platform::com::IPropertyColumns* columns() const { return mColumns.get(); }

    // The component's type library and the identifier of the glyph's event interface, for advising.
    const platform::com::TypeLibrary& typeLibrary() const { return *mLibrary; }
    const platform::com::Guid& eventInterface() const { return mEventInterface; }

private:
    platform::com::ComPtr<platform::com::IClassFactory> mFactory;
    // Null when the class writes each glyph only through its own puts.
    platform::com::ComPtr<platform::com::IPropertyColumns> mColumns;
    // Null when the class advises each glyph only through its connection point.
    platform::com::ComPtr<platform::com::IEventColumns> mEventColumns;
    const platform::com::TypeLibrary* mLibrary = nullptr;
    platform::com::Guid mEventInterface;
};

} // namespace brellix::glyph
