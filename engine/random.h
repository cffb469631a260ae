// The game's one random generator. Seeded, it gives the same sequence on every run and machine
// (its own generator and range mapping, no library distributions).
#pragma once
#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // A whole number in [lo, hiExclusive); lo when the range is empty.
    static int Range(int lo, int hiExclusive);
    // A real number in [lo, hi); lo when the range is empty.
    static float Range(float lo, float hi);
    // A real number in [0, 1).
    static float value();
    static std::uint64_t NextBits();
};

}  // namespace engine
