#include "app/query/sizerules.h"

#include <algorithm>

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

void symbolSizesOf(const HouseFilterColumns& houses, std::size_t first, std::span<double> into,
                   const SizeRule& rule) {
    if (rule.weight == 0) {
        std::fill(into.begin(), into.end(), 1.0);
        return;
    }
    // Each checked box's terms added to every house before the next box's, so each sum is formed
    // in box order as symbolSizeOf forms it, in loops the compiler can make vector code of. The first
    // box's terms are stored rather than added to 0: no term is -0, the one value that would differ.
    bool started = false;
    const auto add = [&into, &started](auto term) {
        if (started) {
            for (std::size_t k = 0; k < into.size(); ++k)
                into[k] += term(k);
        } else {
            for (std::size_t k = 0; k < into.size(); ++k)
                into[k] = term(k);
        }
        started = true;
    };
    const auto numbers = [&houses, first](std::size_t slot) { return houses.numbers[slot].data() + first; };
    if (rule.boxes[0])
        add([n = numbers(packedSlotOf("Bedrooms"))](std::size_t k) { return double(n[k]); });
    if (rule.boxes[1])
        add([n = numbers(packedSlotOf("FullBath"))](std::size_t k) { return double(n[k]); });
    if (rule.boxes[2])
        add([n = numbers(packedSlotOf("HalfBath"))](std::size_t k) { return double(n[k]); });
    if (rule.boxes[3])
        add([t = houses.traits.data() + first](std::size_t k) { return lotSizeTerm(t[k]); });
    if (rule.boxes[4])
        add([n = numbers(packedSlotOf("FloorArea"))](std::size_t k) { return n[k] / 1000.0; });
    for (double& size : into)
        size *= rule.weight;
}

} // namespace brellix
