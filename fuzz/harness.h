#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace brellix::fuzz {

// What Brellix made of one input: accepted, or refused with its own error (kind name and message).
// Anything else (a crash, an exception of another type, a broken promise about the error) aborts.
struct Outcome {
    bool accepted = false;
    std::string error;
};

// The bytes as housedata.mdb, opened by the data control and read by the house loader.
Outcome houseDatabase(const std::uint8_t* data, std::size_t size);
// The bytes as zudurezmap640.jpg, loaded as the map picture.
Outcome mapPicture(const std::uint8_t* data, std::size_t size);
// The bytes as the CSV input of brellix-housedb create; a table it accepts is written and must read back.
Outcome housesCsv(const std::uint8_t* data, std::size_t size);

// A scratch folder of this process, removed at exit.
const std::filesystem::path& scratchFolder();

} // namespace brellix::fuzz
