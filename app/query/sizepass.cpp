#include "app/query/sizepass.h"

#include "app/query/sizerules.h"
#include "app/window/frmmain.h"
#include "glyph/housesymbolref.h"

namespace brellix {

void updateSymbolSizes(FrmMain& form) {
    ShowBoxes boxes{};
    for (int j = 0; j < 5; ++j)
        boxes[std::size_t(j)] = form.chkSize(j).value() == pc::CheckBox::kChecked;
    const SizeRule rule = sizeRuleOf(boxes);
    const std::int16_t count = form.houseCount();
    const HouseFilterColumns& houses = form.data.filterFields;
    for (int i = 1; i <= count; ++i) {
        // A glyph returns the size last set, so the magnifier glyph takes the same value without a read.
        const double size = symbolSizeOf(houses, std::size_t(i), rule);
        glyph::HouseSymbolRef(form.houseSymbol(i).dispatch()).setSymbolSize(size);
        glyph::HouseSymbolRef(form.zoomSymbol(i).dispatch()).setSymbolSize(size);
    }
}

void connectSizeHandlers(FrmMain& form) {
    FrmMain* f = &form;
    form.chkSize.onEvent(&pc::CheckBox::clickEvent, [f](std::int16_t) { updateSymbolSizes(*f); });
}

} // namespace brellix
