/*
 * Hands each input to the house database harness and ignores the outcome.
 */
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brellix::fuzz::houseDatabase(data, size);
    return 0;
}
