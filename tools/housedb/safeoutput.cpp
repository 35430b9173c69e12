/*
 * Passes both output steps on to the platform layer, labelling the target as an ".mdb file" and
 * viewing the data as raw bytes.
 */
#include "tools/housedb/safeoutput.h"

#include <span>

namespace housedb {

std::filesystem::path checkedOutput(const std::filesystem::path& out, const std::filesystem::path& input) {
    return platform::checkedOutput(out, input, ".mdb file");
}

void replaceFile(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes) {
    platform::replaceOutput(target, std::as_bytes(std::span(bytes)));
}

} // namespace housedb
