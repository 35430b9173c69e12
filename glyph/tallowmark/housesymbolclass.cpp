#include "glyph/tallowmark/housesymbolclass.h"

#include "glyph/tallowmark/housesymbol.h"

#include <array>

namespace tallowmark {

using namespace platform::com;

HResult HouseSymbolClass::putDoubles(DispId id, std::span<IDispatch* const> instances,
                                     std::span<const double> values, ExceptionInfo* error) {
    if (instances.size() != values.size())
        return HResult::InvalidArg;
    const TypeInfo* glyphType = HouseSymbol::classTypeInfo();
    for (std::size_t k = 0; k < instances.size(); ++k) {
        IDispatch* instance = instances[k];
        if (!instance || instance->typeInfo() != glyphType)
            return HResult::InvalidArg;
        // Only the final class HouseSymbol answers with this type information.
        auto* glyph = static_cast<HouseSymbol*>(instance);
        if (id == kDispIdSymbolSize) {
            glyph->setSymbolSize(values[k], mLooks);
            continue;
        }
        // Any other property takes the value as its late-bound put would, converted by the put.
        std::array<DispArg, 1> arg{DispArg{platform::Variant(values[k]), false}};
        const HResult hr = glyph->invoke(id, InvokeKind::PropertyPut, arg, nullptr, error);
        if (failed(hr))
            return hr;
    }
    return HResult::Ok;
}

} // namespace tallowmark
