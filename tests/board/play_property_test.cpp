// Seeded random play on every shipped level and a few small layouts: turns, half turns, restarts and
// skips at random gaps (many inside a running turn, which must be refused without being counted), at
// fixed frame rates from 10 to 144 fps. The board, moves, stars and pass must be what the rules give for
// the accepted inputs, and the analytics file must hold one pass per passed start.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "board/grid.h"
#include "board/packed_level.h"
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
        for (int i = 0; const char* layout : SMALL_LAYOUTS)
            text += std::to_string(shipped + ++i) + "\t" + layout + "\n";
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

// A model of the play session for the random play below: the rules' position (Apply), the history
// undo walks back through, and the same moves played on the checker's packed key beside it.
struct SessionModel {
    struct Step {
        BoardPosition position;
        std::string key;
    };
    BoardPosition start;
    Step now;
    std::vector<Step> history;
    std::unique_ptr<PackedLevel> packed;

    void Begin(const BoardPosition& first) {
        start = first;
        history.clear();
        packed = std::make_unique<PackedLevel>(first, first.furniture->mode);
        now = StartStep();
    }
    Step StartStep() const {
        Step step{start, std::string(packed->bytes(), '\0')};
        if (packed->packed()) packed->Write(packed->start(), Bytes(step.key));
        return step;
    }
    static uint8_t* Bytes(std::string& key) { return reinterpret_cast<uint8_t*>(key.data()); }
    // A move after the pass goes into no history, and the packed key stops there: nothing is searched
    // beyond a pass.
    void Play(TurnMove move) {
        const bool wasPassed = now.position.passed;
        if (!wasPassed) history.push_back(now);
        now.position = Apply(now.position, move);
        if (!packed->packed() || wasPassed) return;
        std::string next(now.key.size(), '\0');
        const bool passes = packed->Step(Bytes(now.key), move, Bytes(next));
        EXPECT_EQ(passes, now.position.passed) << "the packed step and Apply disagree on the pass";
        if (!passes) now.key = next;
    }
    // A passed start has nothing to undo into: its retry begins a new one.
    void Restart() {
        if (now.position.passed) {
            Begin(start);
            return;
        }
        history.push_back(now);
        now = StartStep();
    }
    bool CanUndo() const { return !history.empty() && !now.position.passed; }
    void Undo() {
        now = history.back();
        history.pop_back();
    }
    // The packed key's board has its pieces where the position has them (the key keeps no stars, and
    // coins only when collecting).
    void ExpectKeyIsPosition(const std::string& where) {
        if (!packed->packed() || now.position.passed) return;
        BoardPosition fromKey;
        packed->Read(Bytes(now.key), fromKey);
        auto pieces = [](const BoardPosition& p) {
            std::vector<std::tuple<int, int, int>> out;
            for (const RulesPiece& piece : p.pieces)
                if (piece.alive) out.emplace_back(static_cast<int>(piece.kind), piece.at.row, piece.at.col);
            std::sort(out.begin(), out.end());
            return out;
        };
        EXPECT_EQ(fromKey.dir, now.position.dir) << where;
        EXPECT_EQ(pieces(fromKey), pieces(now.position)) << where;
        EXPECT_EQ(fromKey.doorRecorded, now.position.doorRecorded) << where;
    }
};

// Retry and undo mixed with moves at random moments, many inside a turn or its fall, at 10, 60 and 240
// fps. After every step the session's position is the rules' (and the packed key's), what is shown never
// runs ahead of it, undo is taken exactly when the rules have something to take back and the board is at
// rest, and a board at rest shows the position: cells, pick-ups, moves, counts and pass.
TEST_F(PlayProperty, RetryAndUndoAtAnyMomentKeepTheBoardWhereTheRulesSay) {
    const int levels = LoadLevels();
    constexpr int FPS[] = {10, 60, 240};
    const int seeds = SANITIZED ? 1 : 4;
    for (int level = 1; level <= levels; ++level) {
        for (int s = 0; s < seeds; ++s) {
            const unsigned seed = static_cast<unsigned>(level * 7919 + s);
            std::mt19937 rng(seed);
            const int fps = FPS[(level + s) % std::size(FPS)];
            const float step = 1.f / static_cast<float>(fps);
            std::uniform_real_distribution<float> gap(0.f, 1.4f);
            // Left, right, half turn, retry, undo.
            std::discrete_distribution<int> pick({30, 30, 12, 12, 16});
            ASSERT_TRUE(mgr->StartLevel(level));
            SessionModel model;
            model.Begin(StartPosition(level, mgr->grid()->size()));
            std::string trail = "level " + std::to_string(level) + " seed " + std::to_string(seed) + " at " +
                                std::to_string(fps) + " fps:";
            for (int i = 0; i < 16; ++i) {
                const float wait = gap(rng);
                for (long f = engine::World::FramesFor(wait, step); f > 0; --f) world.Tick(step);
                const int kind = pick(rng);
                const bool rotating = mgr->IsRotating();
                trail += " +" + std::to_string(wait).substr(0, 4) + "s ";
                if (kind <= 2) {
                    const TurnMove move = kind == 0   ? TurnMove::Clockwise
                                          : kind == 1 ? TurnMove::CounterClockwise
                                                      : TurnMove::Half;
                    const bool taken =
                        move == TurnMove::Half ? mgr->FlipGrid() : mgr->RotateGrid(move == TurnMove::Clockwise);
                    EXPECT_EQ(taken, !rotating && IsMoveAllowed(model.now.position, move)) << trail;
                    if (taken) model.Play(move);
                    trail += MoveLetter(move);
                } else if (kind == 3) {
                    ASSERT_TRUE(mgr->RestartLevel()) << trail;
                    model.Restart();
                    trail += "retry";
                } else {
                    const bool expected = !rotating && model.CanUndo();
                    EXPECT_EQ(mgr->Undo(), expected) << trail << " undo";
                    if (expected) model.Undo();
                    trail += "undo";
                }
                if (HasFailure()) return;
                // The session holds the rules' position at every moment.
                const BoardPosition& now = mgr->play()->position();
                const BoardPosition& want = model.now.position;
                ASSERT_EQ(SortedDump(DumpPosition(now, level)), SortedDump(DumpPosition(want, level))) << trail;
                ASSERT_EQ(now.starsTaken, want.starsTaken) << trail;
                ASSERT_EQ(now.coinsTaken, want.coinsTaken) << trail;
                model.ExpectKeyIsPosition(trail);
                EXPECT_LE(mgr->starCount(), want.starsTaken) << trail;
                EXPECT_LE(mgr->coinCount(), want.coinsTaken) << trail;
                EXPECT_TRUE(!mgr->isLevelPassed() || want.passed) << trail;
                EXPECT_EQ(mgr->CanUndo(), !mgr->IsRotating() && model.CanUndo()) << trail;
                if (HasFailure()) return;
            }
            // Let the last fall end: the board and what is shown are the position.
            for (long f = engine::World::FramesFor(2.5f, step); f > 0; --f) world.Tick(step);
            const BoardPosition& want = model.now.position;
            ASSERT_EQ(SortedDump(DumpBoard()), SortedDump(DumpPosition(want, level))) << trail;
            ASSERT_EQ(mgr->starCount(), want.starsTaken) << trail;
            ASSERT_EQ(mgr->coinCount(), want.coinsTaken) << trail;
            ASSERT_EQ(mgr->isLevelPassed(), want.passed) << trail;
        }
    }
}

}  // namespace
