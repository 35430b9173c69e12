#pragma once

#include "platform/com/dispatch.h"

#include <cstdint>

namespace brellix::glyph {

// Typed, late-bound access to one houseSymbol through its IDispatch, by dispatch id. Holds the
// pointer without a reference: the container that hosts the glyph owns it. Each call costs one
// invoke and no allocation; a failed call throws platform::RuntimeError naming the property.
class HouseSymbolRef {
public:
    explicit HouseSymbolRef(platform::com::IDispatch* glyph)
        : mGlyph(glyph) {}

    platform::com::IDispatch* dispatch() const { return mGlyph; }

    std::int16_t symbolType() const;
    void setSymbolType(std::int16_t type) const;

    std::int16_t priceLevel() const;
    void setPriceLevel(std::int16_t level) const;

    double symbolSize() const;
    void setSymbolSize(double size) const;

private:
    platform::com::IDispatch* mGlyph;
};

} // namespace brellix::glyph
