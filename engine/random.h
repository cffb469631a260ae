// The game's random generator. Seeded, it gives the same sequence on every run, machine and build type
// (its own generator and range mapping, no library distributions). `Random` is the one stream the game
// plays with; a `RandomStream` is a separate one for work that must not disturb it or be disturbed by it
// (a level made from a seed).
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0x5157'5475'726e'0001ull) : m_State(seed) {}

    std::uint64_t NextBits();
    // A whole number in [lo, hiExclusive); lo when the range is empty.
    int Range(int lo, int hiExclusive);
    // A real number in [lo, hi); lo when the range is empty.
    float Range(float lo, float hi);
    // A real number in [0, 1).
    float value();
    // Puts the items in a random order, every order equally likely.
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) std::swap(items[i], items[Range(0, i + 1)]);
    }

private:
    std::uint64_t m_State;
};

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
