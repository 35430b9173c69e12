#include "glyph/tallowmark/housesymbolclass.h"

#include "glyph/tallowmark/housesymbol.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace tallowmark {

using namespace platform::com;

namespace {

// write(glyph, k) for each instances[k] in order, stopping at the first failure; InvalidArg at an
// object that is no glyph.
template <class Write> HResult eachGlyph(std::span<IDispatch* const> instances, Write write) {
    const TypeInfo* glyphType = HouseSymbol::classTypeInfo();
    for (std::size_t k = 0; k < instances.size(); ++k) {
        IDispatch* instance = instances[k];
        if (!instance || instance->typeInfo() != glyphType)
            return HResult::InvalidArg;
        // Only the final class HouseSymbol answers with this type information.
        const HResult hr = write(*static_cast<HouseSymbol*>(instance), k);
        if (failed(hr))
            return hr;
    }
    return HResult::Ok;
}

// Each value converted as the put of id converts it; a property the glyph does not convert itself
// goes through its late-bound put.
template <class T>
HResult putEach(DispId id, std::span<IDispatch* const> instances, std::span<const T> values, LookTable& looks,
                ExceptionInfo* error) {
    if (instances.size() != values.size())
        return HResult::InvalidArg;
    return eachGlyph(instances, [&](HouseSymbol& glyph, std::size_t k) {
        // A value of the property's own type needs no conversion.
        if constexpr (std::is_same_v<T, std::int16_t>)
            if (HouseSymbol::isInt16Property(id)) {
                glyph.putConverted(id, HouseSymbol::PutValue{values[k], 0}, looks);
                return HResult::Ok;
            }
        std::array<DispArg, 1> arg{DispArg{platform::Variant(values[k]), false}};
        HouseSymbol::PutValue value;
        const HResult hr = HouseSymbol::convertPut(id, arg, value, error);
        if (hr == HResult::MemberNotFound)
            return glyph.invoke(id, InvokeKind::PropertyPut, arg, nullptr, error);
        if (succeeded(hr))
            glyph.putConverted(id, value, looks);
        return hr;
    });
}

// The column of values written with where each glyph now paints numbered in looks, by
// writeForArea(glyph, value); a property that numbers no areas goes as its column would, each site told.
template <class T, class WriteForArea>
HResult putForAreas(DispId id, bool numbers, std::span<IDispatch* const> instances, std::span<const T> values,
                    std::span<std::uint32_t> areas, LookTable& looks, ExceptionInfo* error,
                    WriteForArea writeForArea) {
    if (instances.size() != values.size() || instances.size() != areas.size())
        return HResult::InvalidArg;
    if (!numbers) {
        // The container learns nothing more from the column.
        std::fill(areas.begin(), areas.end(), IAreaColumns::kUnchanged);
        return putEach(id, instances, values, looks, error);
    }
    const TypeInfo* glyphType = HouseSymbol::classTypeInfo();
    for (std::size_t k = 0; k < instances.size(); ++k) {
        IDispatch* instance = instances[k];
        if (!instance || instance->typeInfo() != glyphType)
            return HResult::InvalidArg;
        areas[k] = writeForArea(*static_cast<HouseSymbol*>(instance), values[k]);
    }
    return HResult::Ok;
}

} // namespace

HResult HouseSymbolClass::putDoubles(DispId id, std::span<IDispatch* const> instances,
                                     std::span<const double> values, ExceptionInfo* error) {
    if (id != kDispIdSymbolSize)
        return putEach(id, instances, values, mLooks, error);
    // The column a click of a Show box writes for every glyph of both arrays: the shortest loop.
    if (instances.size() != values.size())
        return HResult::InvalidArg;
    const TypeInfo* glyphType = HouseSymbol::classTypeInfo();
    for (std::size_t k = 0; k < instances.size(); ++k) {
        IDispatch* instance = instances[k];
        if (!instance || instance->typeInfo() != glyphType)
            return HResult::InvalidArg;
        static_cast<HouseSymbol*>(instance)->setSymbolSize(values[k], mLooks);
    }
    return HResult::Ok;
}

HResult HouseSymbolClass::putDoublesForAreas(DispId id, std::span<IDispatch* const> instances,
                                             std::span<const double> values, std::span<std::uint32_t> areas,
                                             ExceptionInfo* error) {
    return putForAreas(
        id, id == kDispIdSymbolSize, instances, values, areas, mLooks, error,
        [this](HouseSymbol& glyph, double size) { return glyph.setSymbolSizeForArea(size, mLooks); });
}

HResult HouseSymbolClass::putInt16sForAreas(DispId id, std::span<IDispatch* const> instances,
                                            std::span<const std::int16_t> values,
                                            std::span<std::uint32_t> areas, ExceptionInfo* error) {
    return putForAreas(id, HouseSymbol::isInt16Property(id), instances, values, areas, mLooks, error,
                       [this, id](HouseSymbol& glyph, std::int16_t value) {
                           return glyph.putInt16ForArea(id, value, mLooks);
                       });
}

HResult HouseSymbolClass::putInt16s(DispId id, std::span<IDispatch* const> instances,
                                    std::span<const std::int16_t> values, ExceptionInfo* error) {
    return putEach(id, instances, values, mLooks, error);
}

HResult HouseSymbolClass::putSame(DispId id, std::span<IDispatch* const> instances,
                                  const platform::Variant& value, ExceptionInfo* error) {
    if (instances.empty())
        return HResult::Ok;
    // One conversion for all: each put would convert the same value alike.
    std::array<DispArg, 1> arg{DispArg{value, false}};
    HouseSymbol::PutValue converted;
    const HResult conversion = HouseSymbol::convertPut(id, arg, converted, error);
    return eachGlyph(instances, [&](HouseSymbol& glyph, std::size_t) {
        if (conversion == HResult::MemberNotFound)
            return glyph.invoke(id, InvokeKind::PropertyPut, arg, nullptr, error);
        if (succeeded(conversion))
            glyph.putConverted(id, converted, mLooks);
        return conversion;
    });
}

HResult HouseSymbolClass::getInt16s(DispId id, std::span<IDispatch* const> instances,
                                    std::span<std::int16_t> values) {
    if (instances.size() != values.size())
        return HResult::InvalidArg;
    if (!HouseSymbol::isInt16Property(id))
        return HResult::NotImplemented;
    return eachGlyph(instances, [&](HouseSymbol& glyph, std::size_t k) {
        values[k] = glyph.int16Property(id);
        return HResult::Ok;
    });
}

HResult HouseSymbolClass::adviseTagged(const Guid& eventIid, std::span<IDispatch* const> instances,
                                       std::span<const std::int16_t> tags, IDispatch* sink) {
    if (instances.size() != tags.size())
        return HResult::InvalidArg;
    if (eventIid != kHouseSymbolEventsIid)
        return HResult::NoInterface;
    // The sink is numbered once for all of them.
    platform::com::SharedSinks& sinks = HouseSymbol::taggedSinks();
    const platform::com::SharedSinks::Number number = sinks.numberOf(sink);
    const HResult hr = eachGlyph(instances, [&](HouseSymbol& glyph, std::size_t k) {
        glyph.setTaggedSink(number, tags[k]);
        return HResult::Ok;
    });
    sinks.dropIfUnused(number);
    return hr;
}

} // namespace tallowmark
