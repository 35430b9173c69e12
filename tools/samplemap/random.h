#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace brellix::samplemap {

// The standard distributions differ between library implementations; drawing from the raw
// Mersenne Twister output keeps a seed's data identical wherever the tool is built.
class Random {
public:
    explicit Random(std::uint32_t seed)
        : mEngine(seed) {}

    // Uniform in [0, 1).
    double uniform() { return (mEngine() >> 5) * (1.0 / 134217728.0); }

    double uniform(double low, double high) { return low + (high - low) * uniform(); }

    // Uniform integer in [low, high].
    int between(int low, int high) {
        return low + static_cast<int>(mEngine() % static_cast<std::uint32_t>(high - low + 1));
    }

    bool chance(double probability) { return uniform() < probability; }

    // Box-Muller; one value per call keeps the sequence simple to follow.
    double normal(double mean, double deviation) {
        const double u = 1.0 - uniform();
        const double v = uniform();
        return mean + deviation * std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

private:
    std::mt19937 mEngine;
};

} // namespace brellix::samplemap
