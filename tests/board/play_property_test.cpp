// Seeded random play on every shipped level and a few small layouts: turns, half turns, restarts and
// skips at random gaps (many inside a running turn, which must be refused without being counted), at
// fixed frame rates from 10 to 144 fps. The board, moves, stars and pass must be what the rules give for
// the accepted inputs, and the analytics file must hold one pass per passed start.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "board/grid.h"
#include "level_fixture.h"
#include "play_check.h"

namespace {

// Under the sanitizers every level still plays, at one frame rate per seed in turn.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
constexpr int SEEDS_PER_LEVEL = SANITIZED ? 2 : 10;
constexpr int FRAME_RATES[] = {10, 20, 30, 60, 144};

// Small layouts where timing used to matter: tracks through the door, stacked pick-ups, Collect levels
// with a door.
const char* const SMALL_LAYOUTS[] = {
    "Escape\t3|5|8\tPlayer|3_0;Door|3_4;Star|3_5;Coin|3_6;LimitedMovableBoard|5_0_5_0_5_6;Door|5_3;Star|5_5;",
    "Escape\t3|5|8\tPlayer|6_3;Star|5_3;Star|4_3;Coin|3_3;MovableBoard|2_3;Door|0_3;Star|1_3;Police|6_5;Star|3_5;",
    "Collect\t3|5|8\tPlayer|3_0;Coin|3_3;Door|3_6;Coin|6_6;Player|0_6;Star|0_3;",
    "Collect\t3|5|8\tPlayer|0_0;Player|6_6;Coin|0_6;Coin|6_0;Door|3_3;MovableBoard|3_0;Star|3_1;",
};

std::vector<TimedInput> RandomInputs(std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> gap(0.f, 1.5f);
    std::discrete_distribution<int> kind({34, 34, 16, 6, 4});
    std::vector<TimedInput> inputs;
    for (int i = 0; i < count; ++i) inputs.push_back({static_cast<PlayInput>(kind(rng)), gap(rng)});
    return inputs;
}

class PlayProperty : public LevelTest {
protected:
    // Level rows: the shipped table, then the small layouts numbered after it.
    int LoadLevels() {
        std::ifstream in(std::string(QT_SOURCE_DIR) + "/res/config/Level.txt", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const int shipped = 45;
        for (int i = 0; const char* layout : SMALL_LAYOUTS) text += std::to_string(shipped + ++i) + "\t" + layout + "\n";
        TDLevelTable::Parse(TableBytes(text.begin(), text.end()));
        return static_cast<int>(TDLevelTable::dataList().size());
    }
    int PassEvents(int level) { return AnalyticsCount("LevelPassed" + std::to_string(level)); }
};

TEST_F(PlayProperty, RandomPlayEndsWhereTheRulesSay) {
    const int levels = LoadLevels();
    ASSERT_GE(levels, 45 + static_cast<int>(std::size(SMALL_LAYOUTS)));
    for (int level = 1; level <= levels; ++level) {
        for (int s = 0; s < SEEDS_PER_LEVEL; ++s) {
            const unsigned seed = static_cast<unsigned>(level * 1000 + s);
            std::mt19937 rng(seed);
            const int fps = FRAME_RATES[(level + s) % std::size(FRAME_RATES)];
            const std::vector<TimedInput> inputs = RandomInputs(rng, 12);
            const int passesBefore = PassEvents(level);
            PlayRun run;
            run.Play(world, *mgr, level, inputs, fps);
            const std::string repro = "level " + std::to_string(level) + " seed " + std::to_string(seed) + " at " +
                                      std::to_string(fps) + " fps: " + InputsText(inputs);
            ASSERT_EQ(SortedDump(DumpBoard()), SortedDump(DumpPosition(run.expected, level))) << repro;
            ASSERT_EQ(mgr->GetMoveCount(), run.expected.moves) << repro;
            ASSERT_EQ(mgr->starCount(), run.expected.starsTaken) << repro;
            ASSERT_EQ(mgr->coinCount(), run.expected.coinsTaken) << repro;
            ASSERT_EQ(mgr->isLevelPassed(), run.expected.passed) << repro;
            ASSERT_EQ(PassEvents(level) - passesBefore, run.passedStarts) << repro;
        }
    }
}

}  // namespace
