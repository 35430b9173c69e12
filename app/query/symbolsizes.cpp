/*
 * Computes a house's glyph size by adding one term per checked box and scaling the sum by a weight
 * that shrinks as more boxes are checked.
 */
#include "app/query/symbolsizes.h"

namespace brellix {

namespace {

double lotSizeTerm(const std::string& code) {
    if (code == "T")
        return 1;
    if (code == "S")
        return 2;
    return 3;
}

double termOf(int box, const HouseRecord& h) {
    switch (box) {
    case 0:
        return h.Bedrooms;
    case 1:
        return h.FullBath;
    case 2:
        return h.HalfBath;
    case 3:
        return lotSizeTerm(h.LotSize);
    default:
        return h.FloorArea / 1000.0;
    }
}

} // namespace

double symbolSizeOf(const HouseRecord& house, const ShowBoxes& boxes) {
    int checked = 0;
    for (bool box : boxes)
        checked += box ? 1 : 0;
    if (checked == 0)
        return 1;
    // With Bedrooms 3 and FullBath 2 checked, the weight is 0.125 and the size 0.625.
    const double weight = 1.0 / 4.0 / checked;
    double total = 0;
    for (int box = 0; box < 5; ++box)
        if (boxes[box])
            total += termOf(box, house);
    return total * weight;
}

} // namespace brellix
