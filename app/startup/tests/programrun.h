#pragma once

#include <QProcessEnvironment>
#include <QStringList>

#include <filesystem>
#include <string>

namespace brellix::testing {

// How a program a test started ended, and what it printed.
struct ProgramOutcome {
    int exitCode = -1; // -1 also when it had not ended after 30 seconds and was killed
    std::string output;
    std::string errorOutput;
};

// Runs program with arguments in environment. Every run a test makes ends on its own, broken
// set-ups by their error and the rest when asked to: a hang is a failure, not a stuck test.
ProgramOutcome runBounded(const std::filesystem::path& program, const QStringList& arguments,
                          const QProcessEnvironment& environment);

} // namespace brellix::testing
