#pragma once

#include "glyph/tallowmark/looktable.h"
#include "platform/com/classfactory.h"
#include "platform/com/comobject.h"
#include "platform/com/propertycolumns.h"

namespace tallowmark {

// The class object of houseSymbol: it creates glyphs, and writes SymbolSize of many glyphs in one
// call, each as its own put would, with each new look and where it paints worked out once, not once per
// glyph.
class HouseSymbolClass final : public platform::com::ComObjectBase<false, platform::com::IClassFactory,
                                                                   platform::com::IPropertyColumns> {
public:
    platform::com::HResult createInstance(platform::com::IUnknown* outer, const platform::com::Guid& iid,
                                          void** object) override;
    platform::com::HResult lockServer(bool lock) override;

    platform::com::HResult putDoubles(platform::com::DispId id,
                                      std::span<platform::com::IDispatch* const> instances,
                                      std::span<const double> values,
                                      platform::com::ExceptionInfo* error) override;

private:
    // Kept between calls: each pass meets the same few looks again.
    LookTable mLooks;
};

} // namespace tallowmark
