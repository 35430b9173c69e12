#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::com {

// The functions a shared library file defines for others to call, read from its ELF dynamic symbol
// table without loading it: so a file can be found to be no component before any of its code (its
// static constructors) runs.
struct DynamicSymbols {
    std::vector<std::string> functions; // defined, global or weak, default or protected visibility
    std::string problem;                // why the table could not be read; empty when it was
};

// Never throws on a damaged or foreign file; the problem says what is wrong with it.
DynamicSymbols readDynamicSymbols(const std::string& path);

} // namespace platform::com
