/*
 * Hands Google Benchmark a copy of the command line, with random interleaving switched on by
 * default.
 */
#include "bench/interleavedruns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace brellix::bench {

bool initializeInterleaved(int argc, char** argv) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    const bool given = std::any_of(args.begin(), args.end(), [](const char* a) {
        // The 38 characters cover only the flag's name, so a given "=false" also counts and is
        // kept.
        return std::strncmp(a, "--benchmark_enable_random_interleaving", 38) == 0;
    });
    if (!given)
        args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    // Added after counting, as argv ends in a null.
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

} // namespace brellix::bench
