/*
 * Sizes both glyphs of each house from the Show boxes, and repeats the pass over the whole table
 * on each click of one of them.
 */
#include "app/query/glyphsizes.h"

#include "app/query/symbolsizes.h"
#include "app/window/frmmain.h"
#include "glyph/housesymbolref.h"
#include "platform/runtime/errorreport.h"

namespace brellix {

void updateSymbolSizes(FrmMain& form) {
    ShowBoxes boxes{};
    for (int j = 0; j < 5; ++j)
        boxes[std::size_t(j)] = form.chkSize(j).value() == pc::CheckBox::kChecked;
    const std::int16_t count = form.houseCount();
    const std::vector<HouseRecord>& houses = form.houses();
    // Houses count from 1, so element 0 of the vector is not read.
    for (int i = 1; i <= count; ++i) {
        const double size = symbolSizeOf(houses[std::size_t(i)], boxes);
        const glyph::HouseSymbolRef onMap(form.houseSymbol(i).dispatch());
        onMap.setSymbolSize(size);
        // The zoom glyph takes the size read back from the map glyph, not the computed one.
        glyph::HouseSymbolRef(form.zoomSymbol(i).dispatch()).setSymbolSize(onMap.symbolSize());
    }
}

void connectSizeHandlers(FrmMain& form) {
    FrmMain* f = &form;
    form.chkSize.onEvent(&pc::CheckBox::clickEvent,
                         [f](std::int16_t) { platform::runGuarded([f] { updateSymbolSizes(*f); }); });
}

} // namespace brellix
