#include "app/data/houserecord.h"

#include "platform/runtime/runtimeerror.h"

#include <cmath>
#include <limits>

namespace brellix {

std::optional<int16_t> priceInThousandsOf(platform::Currency askingPrice) {
    const double thousands =
        std::nearbyint(askingPrice.toDouble() / 1000.0); // the default mode: halves to even
    if (thousands < std::numeric_limits<int16_t>::min() || thousands > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(thousands);
}

namespace {

uint16_t codeTrait(const std::string& field, const char (&codes)[4], const uint16_t (&traits)[3]) {
    if (field.size() != 1)
        return 0;
    for (int k = 0; k < 3; ++k)
        if (field[0] == codes[k])
            return traits[k];
    return 0;
}

} // namespace

HouseFilterFields filterFieldsOf(const HouseRecord& h) {
    const std::optional<int16_t> price = priceInThousandsOf(h.AskingPrice);
    const uint16_t traits = codeTrait(h.Style, "HCM", {kStyleHouse, kStyleCondo, kStyleMobile}) |
                            codeTrait(h.LotSize, "TSL", {kLotTiny, kLotStandard, kLotLarge}) |
                            (h.Garage ? kWithGarage : kWithoutGarage) | (h.View ? kWithView : kWithoutView) |
                            (price ? 0 : kUnpriced);
    return {h.YearBuilt, h.HalfBath, h.FullBath, h.Bedrooms, h.FloorArea, price.value_or(0), traits, 0};
}

void HouseFilterColumns::resize(std::size_t size) {
    for (std::vector<int16_t>* column :
         {&yearBuilt, &halfBath, &fullBath, &bedrooms, &floorArea, &priceThousands})
        column->resize(size);
    traits.resize(size);
}

void HouseFilterColumns::set(std::size_t i, const HouseFilterFields& f) {
    yearBuilt[i] = f.yearBuilt;
    halfBath[i] = f.halfBath;
    fullBath[i] = f.fullBath;
    bedrooms[i] = f.bedrooms;
    floorArea[i] = f.floorArea;
    priceThousands[i] = f.priceThousands;
    traits[i] = f.traits;
}

int16_t priceLevelOf(const platform::Currency& askingPrice) {
    const double level = std::floor(askingPrice.toDouble() / 100000);
    if (level < -32768 || level > 32767)
        throw platform::RuntimeError(platform::ErrorKind::Overflow,
                                     "the asking price " + askingPrice.toText() + " gives the price level " +
                                         std::to_string(static_cast<long long>(level)) +
                                         ", which does not fit 16 bits (-32768 to 32767)");
    return static_cast<int16_t>(level);
}

} // namespace brellix
