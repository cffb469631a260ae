/*
 * Checks the seeded random numbers, what audio sources pass to their backend, and the headless
 * loop that runs a World in fixed steps. The game's random stream is global, so tests seed it
 * before drawing from it. The headless backend is local to each test that makes one, so those
 * tests clear the global audio backend at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "engine/world.h"

using namespace engine;

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    auto draw = [](std::uint64_t seed) {
        Random::Seed(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            // Mixes whole numbers, ranged floats and plain values, so all three kinds of draw must
            // repeat for a seed. The upper bound is left out: this gives 3, 4 or 5.
            out.push_back(static_cast<float>(Random::Range(3, 6)));
            out.push_back(Random::Range(0.f, 4.f));
            out.push_back(Random::value());
        }
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    Random::Seed(7);
    bool seen[3] = {};
    for (int i = 0; i < 1000; ++i) {
        int n = Random::Range(3, 6);
        ASSERT_TRUE(n >= 3 && n < 6);
        seen[n - 3] = true;
        float f = Random::Range(0.f, 4.f);
        ASSERT_TRUE(f >= 0 && f < 4);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    // A range that is empty or the wrong way round returns its first bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(2.f, 1.f), 2.f);
    // The width of this range, 2^32 - 1, does not fit in a signed 32-bit int.
    EXPECT_EQ(Random::Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}

// A stream of its own runs the game's generator without touching the game's stream, and its first
// numbers are fixed for good: the level of the day is made from them.
TEST(Random, AStreamOfItsOwnLeavesTheGameStreamAlone) {
    Random::Seed(42);
    const std::uint64_t first = Random::NextBits();
    Random::Seed(42);
    engine::RandomStream own(42);
    EXPECT_EQ(own.NextBits(), first);
    for (int i = 0; i < 100; ++i) own.Range(0, 10);
    Random::Seed(42);
    EXPECT_EQ(Random::NextBits(), first);
    EXPECT_EQ(engine::RandomStream(0).NextBits(), 0xE220A8397B1DCDAFull);

    std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7};
    engine::RandomStream shuffler(3);
    shuffler.Shuffle(items);
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "a shuffle keeps every item once";
    // The seed is fixed, so the order is the same in every run and this cannot fail by chance.
    EXPECT_NE(items, sorted);
}

TEST(Audio, SourcesReachTheBackend) {
    auto clip = std::make_shared<AudioClip>("Sound/Coin", std::vector<float>(22050, 0.f), 44100);  // 0.5 s
    // About 2 ms long, so only looping can keep it playing through the 1 s run below.
    auto music = std::make_shared<AudioClip>("Sound/Bgm", std::vector<float>(100, 0.f), 44100);
    World world;
    HeadlessBackend headless;
    auto* go = world.CreateObject("audio");
    auto* src = go->AddComponent<AudioSource>();
    src->PlayOneShot(clip);
    src->PlayOneShot(clip, 0.5f);
    src->SetMute(true);
    src->PlayOneShot(clip);  // muted: silent
    src->SetMute(false);
    src->PlayOneShot(nullptr);
    // Counts the full and the half volume shots; the muted one and the null clip add nothing.
    EXPECT_EQ(headless.audio().oneShotCount("Sound/Coin"), 2);

    src->SetClip(clip);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    world.RunFor(0.6f);
    EXPECT_FALSE(src->isPlaying()) << "a single play ends with its clip";

    src->SetClip(music);
    src->SetLoop(true);
    src->Play();
    // Muting keeps the voice and its clip and only brings the volume to 0.
    src->SetMute(true);
    EXPECT_EQ(headless.audio().voiceClip(src->sourceId()), "Sound/Bgm");
    EXPECT_EQ(headless.audio().voiceVolume(src->sourceId()), 0.f);
    world.RunFor(1.f);
    EXPECT_TRUE(src->isPlaying());
    go->SetActive(false);
    EXPECT_EQ(headless.audio().voiceClip(src->sourceId()), "") << "a disabled source falls silent";
    EXPECT_FALSE(src->isPlaying());
    Audio::SetBackend(nullptr);
}

TEST(Headless, RunsFixedStepsUntilTimeOrStop) {
    World world;
    HeadlessBackend headless(320, 480);
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(RunHeadless(world, 0.1f, 1.f), 10);
    EXPECT_NEAR(world.time(), 1.0, 1e-5);
    // The world already stands at frame 10, so the stop condition is met after 3 more steps, long
    // before the time limit. The result counts the steps of this call alone.
    EXPECT_EQ(RunHeadless(world, 0.1f, 5.f, [&] { return world.frameCount() >= 13; }), 3);
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    Audio::SetBackend(nullptr);
}
