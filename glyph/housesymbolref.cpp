/*
 * Reads and writes one glyph's properties by dispatch id. The getters and the 16-bit setters go
 * through the shared property helpers, which carry the value as a Variant, while the size setter
 * calls invoke itself and turns a failed result into an exception.
 */
#include "glyph/housesymbolref.h"

#include "glyph/housesymbolids.h"
#include "platform/com/propertyaccess.h"

namespace brellix::glyph {

using platform::Variant;
using platform::com::getProperty;
using platform::com::putProperty;

std::int16_t HouseSymbolRef::symbolType() const {
    return getProperty(mGlyph, kDispIdSymbolType).toInt16();
}

void HouseSymbolRef::setSymbolType(std::int16_t type) const {
    putProperty(mGlyph, kDispIdSymbolType, Variant(type));
}

std::int16_t HouseSymbolRef::priceLevel() const {
    return getProperty(mGlyph, kDispIdPriceLevel).toInt16();
}

void HouseSymbolRef::setPriceLevel(std::int16_t level) const {
    putProperty(mGlyph, kDispIdPriceLevel, Variant(level));
}

double HouseSymbolRef::symbolSize() const {
    return getProperty(mGlyph, kDispIdSymbolSize).toDouble();
}

void HouseSymbolRef::setSymbolSize(double size) const {
    // The argument is built where the call reads it: this put runs twice per house and pass.
    platform::com::DispArg arg{Variant(size), false};
    platform::com::ExceptionInfo error;
    // A null glyph becomes a Pointer result without a call, so it leaves through the same
    // throwInvokeError as a refused put, with the error record still empty.
    const platform::com::HResult hr =
        mGlyph ? mGlyph->invoke(kDispIdSymbolSize, platform::com::InvokeKind::PropertyPut,
                                std::span<platform::com::DispArg>(&arg, 1), nullptr, &error)
               : platform::com::HResult::Pointer;
    if (platform::com::failed(hr))
        platform::com::throwInvokeError(mGlyph, kDispIdSymbolSize, platform::com::InvokeKind::PropertyPut, hr,
                                        error);
}

} // namespace brellix::glyph
