#include "app/query/sizerules.h"

namespace brellix {

namespace {

double lotSizeTerm(uint16_t traits) {
    if (traits & codeTraitOf("LotSize", 'T'))
        return 1;
    if (traits & codeTraitOf("LotSize", 'S'))
        return 2;
    return 3;
}

double termOf(int box, const HouseFilterColumns& h, std::size_t i) {
    switch (box) {
    case 0:
        return h.numbers[packedSlotOf("Bedrooms")][i];
    case 1:
        return h.numbers[packedSlotOf("FullBath")][i];
    case 2:
        return h.numbers[packedSlotOf("HalfBath")][i];
    case 3:
        return lotSizeTerm(h.traits[i]);
    default:
        return h.numbers[packedSlotOf("FloorArea")][i] / 1000.0;
    }
}

} // namespace

SizeRule sizeRuleOf(const ShowBoxes& boxes) {
    int checked = 0;
    for (bool box : boxes)
        checked += box ? 1 : 0;
    return {boxes, checked == 0 ? 0.0 : 1.0 / 4.0 / checked};
}

// The terms of the checked boxes added in box order, times the weight.
double symbolSizeOf(const HouseFilterColumns& houses, std::size_t i, const SizeRule& rule) {
    if (rule.weight == 0)
        return 1;
    double total = 0;
    for (int box = 0; box < 5; ++box)
        if (rule.boxes[std::size_t(box)])
            total += termOf(box, houses, i);
    return total * rule.weight;
}

} // namespace brellix
