#pragma once

#include "glyph/tallowmark/looktable.h"
#include "platform/com/areacolumns.h"
#include "platform/com/classfactoryimpl.h"
#include "platform/com/eventcolumns.h"
#include "platform/com/propertycolumns.h"

namespace tallowmark {

class HouseSymbol;

// The class object of houseSymbol: it creates glyphs, writes a property of many glyphs in one call,
// each as its own put would, with each new look and where it paints worked out once, not once per
// glyph, and advises one sink the events of many glyphs. A container may learn where the glyphs of a
// SymbolSize column now paint as one column of numbered areas.
class HouseSymbolClass final
    : public platform::com::ClassFactoryOf<HouseSymbol, platform::com::IPropertyColumns,
                                           platform::com::IEventColumns, platform::com::IAreaColumns> {
public:
    platform::com::HResult putDoubles(platform::com::DispId id,
                                      std::span<platform::com::IDispatch* const> instances,
                                      std::span<const double> values,
                                      platform::com::ExceptionInfo* error) override;
    platform::com::HResult putDoublesForAreas(platform::com::DispId id,
                                              std::span<platform::com::IDispatch* const> instances,
                                              std::span<const double> values, std::span<std::uint32_t> areas,
                                              platform::com::ExceptionInfo* error) override;
    platform::com::HResult putInt16sForAreas(platform::com::DispId id,
                                             std::span<platform::com::IDispatch* const> instances,
                                             std::span<const std::int16_t> values,
                                             std::span<std::uint32_t> areas,
                                             platform::com::ExceptionInfo* error) override;
    platform::com::PaintedAreaTable areaTable() const override { return mLooks.areas(); }
    platform::com::HResult putInt16s(platform::com::DispId id,
                                     std::span<platform::com::IDispatch* const> instances,
                                     std::span<const std::int16_t> values,
                                     platform::com::ExceptionInfo* error) override;
    platform::com::HResult putSame(platform::com::DispId id,
                                   std::span<platform::com::IDispatch* const> instances,
                                   const platform::Variant& value,
                                   platform::com::ExceptionInfo* error) override;
    platform::com::HResult getInt16s(platform::com::DispId id,
                                     std::span<platform::com::IDispatch* const> instances,
                                     std::span<std::int16_t> values) override;
    platform::com::HResult adviseTagged(const platform::com::Guid& eventIid,
                                        std::span<platform::com::IDispatch* const> instances,
                                        std::span<const std::int16_t> tags,
                                        platform::com::IDispatch* sink) override;

private:
    // Kept between calls: each pass meets the same few looks again.
    LookTable mLooks;
};

} // namespace tallowmark
