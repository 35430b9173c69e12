/*
 * Turns thousands into dollar labels by appending ",000" as text, so nothing is multiplied.
 */
#include "app/query/pricetext.h"

namespace brellix {

std::string lowerPriceText(int16_t thousands) {
    if (thousands == 0)
        return "$ 0";
    return upperPriceText(thousands);
}

std::string upperPriceText(int16_t thousands) {
    return "$ " + std::to_string(thousands) + ",000";
}

} // namespace brellix
