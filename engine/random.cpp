#include "engine/random.h"

namespace engine {

// SplitMix64: tiny, fast and fully determined by its seed on every platform.
std::uint64_t RandomStream::NextBits() {
    std::uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float RandomStream::value() {
    // 24 random bits give every float in [0, 1) on an even grid, never 1 itself.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>(1u << 24);
}

int RandomStream::Range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hiExclusive) - lo);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do r = NextBits();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

float RandomStream::Range(float lo, float hi) {
    if (!(hi > lo)) return lo;
    float v = lo + (hi - lo) * value();
    return v < hi ? v : lo;
}

namespace {
RandomStream s_Stream;
}  // namespace

void Random::Seed(std::uint64_t seed) { s_Stream = RandomStream(seed); }
std::uint64_t Random::NextBits() { return s_Stream.NextBits(); }
float Random::value() { return s_Stream.value(); }
int Random::Range(int lo, int hiExclusive) { return s_Stream.Range(lo, hiExclusive); }
float Random::Range(float lo, float hi) { return s_Stream.Range(lo, hi); }

}  // namespace engine
