#pragma once

#include <string>
#include <vector>

namespace brellix::bench {

// One start of a program that prints a line on standard output once its window is painted and then
// ends: how long from the start to that line, and the most memory the process held in its life.
struct ProgramStart {
    double secondsToShown = 0;
    double peakResidentMB = 0;
    int exitStatus = -1;
    std::string firstLine;
};

// Starts program with arguments and the environment of this process plus the given NAME=VALUE
// settings, and waits for it to end. Throws std::runtime_error when it cannot be started.
ProgramStart startProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& settings);

} // namespace brellix::bench
