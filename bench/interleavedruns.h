#pragma once

namespace brellix::bench {

// Initializes Google Benchmark with argc/argv, adding --benchmark_enable_random_interleaving=true
// unless it was given, so that a slow moment of a shared machine falls on every benchmark alike
// rather than on one. Returns false after reporting an argument Google Benchmark does not know.
bool initializeInterleaved(int argc, char** argv);

} // namespace brellix::bench
