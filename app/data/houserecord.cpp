/*
 * Scales an asking price down to 16 bits in two ways, which differ in rounding and in how they
 * report a misfit.
 */
#include "app/data/houserecord.h"

#include "platform/runtime/runtimeerror.h"

#include <cmath>
#include <limits>

namespace brellix {

std::optional<int16_t> priceInThousandsOf(platform::Currency askingPrice) {
    const double thousands =
        std::nearbyint(askingPrice.toDouble() / 1000.0); // the default mode: halves to even
    // Tested after rounding, and before a cast that is undefined out of range: 32,767,500 dollars
    // rounds to 32768 and gives nullopt.
    if (thousands < std::numeric_limits<int16_t>::min() || thousands > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(thousands);
}

int16_t priceLevelOf(const platform::Currency& askingPrice) {
    // Floor, unlike truncation, puts -1 dollar at level -1, not 0.
    const double level = std::floor(askingPrice.toDouble() / 100000);
    if (level < -32768 || level > 32767)
        throw platform::RuntimeError(platform::ErrorKind::Overflow,
                                     "the asking price " + askingPrice.toText() + " gives the price level " +
                                         std::to_string(static_cast<long long>(level)) +
                                         ", which does not fit 16 bits (-32768 to 32767)");
    return static_cast<int16_t>(level);
}

} // namespace brellix
