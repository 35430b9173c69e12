#pragma once

#include <cstdint>
#include <string>

namespace brellix {

// The price slider counts in thousands of dollars; its labels spell the dollars out.
// Lower end: "$ 0" for 0, otherwise "$ 150,000".
std::string lowerPriceText(int16_t thousands);
// Upper end, with no special case: "$ 0,000", "$ 500,000".
std::string upperPriceText(int16_t thousands);

} // namespace brellix
