#include "app/query/sizepass.h"

#include "app/query/sizerules.h"
#include "app/window/frmmain.h"
#include "glyph/housesymbolids.h"

#include <algorithm>
#include <array>

namespace brellix {

namespace {

// Houses sized per call of the glyph class: the column and both arrays' glyphs of a chunk stay on
// the stack and in the cache.
constexpr int kChunk = 512;

void gatherGlyphs(const pc::SiteArray& glyphs, int first, int count,
                  std::array<platform::com::IDispatch*, kChunk>& into) {
    for (int k = 0; k < count; ++k)
        into[std::size_t(k)] = glyphs(first + k).dispatch();
}

} // namespace

void updateSymbolSizes(FrmMain& form) {
    ShowBoxes boxes{};
    for (int j = 0; j < 5; ++j)
        boxes[std::size_t(j)] = form.chkSize(j).value() == pc::CheckBox::kChecked;
    const SizeRule rule = sizeRuleOf(boxes);
    const int count = form.houseCount();
    // One column of sizes for both glyphs of each house: a glyph returns the size last set, so the
    // magnifier glyph takes the map glyph's value without a read.
    std::array<double, kChunk> sizes;
    std::array<platform::com::IDispatch*, kChunk> glyphs;
    for (int first = 1; first <= count; first += kChunk) {
        const int n = std::min(kChunk, count - first + 1);
        const std::span<double> column(sizes.data(), std::size_t(n));
        symbolSizesOf(form.data.filterFields, std::size_t(first), column, rule);
        for (const pc::SiteArray* array : {&form.houseSymbol, &form.zoomSymbol}) {
            platform::com::ExceptionInfo error;
            if (platform::com::succeeded(
                    array->putDoublesRun(glyph::kDispIdSymbolSize, first, column, &error)))
                continue;
            // Not one run the class writes, or refused: each put on its own says which glyph and why.
            gatherGlyphs(*array, first, n, glyphs);
            form.glyphFactory.setSymbolSizes({glyphs.data(), std::size_t(n)}, column);
        }
    }
}

void connectSizeHandlers(FrmMain& form) {
    FrmMain* f = &form;
    form.chkSize.onEvent(&pc::CheckBox::clickEvent, [f](std::int16_t) { updateSymbolSizes(*f); });
}

} // namespace brellix
