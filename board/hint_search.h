// The hint's knowledge of one level: every settled board reachable from the level's start, each with
// the cost of the cheapest way from there to the pass (fewest quarter turns first, then fewest moves,
// so that following the hints never circles through free half turns). Built in small slices that the
// frame loop hands out one per frame, so even the biggest level never holds up a frame; once built,
// a hint for any position the player can reach is one lookup. Boards are the level checker's packed
// keys (board/packed_level.h), played with its packed step where the board packs and with Apply
// elsewhere, so positions are compared by what matters for passing: stars never do, and pieces of one
// kind are interchangeable.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "board/level_solver.h"
#include "board/packed_level.h"

enum class HintKind : uint8_t {
    // The search has not finished yet.
    Pending,
    Clockwise,
    CounterClockwise,
    Half,
    // No chain of moves passes the level from here: only undo or restart help.
    Stuck,
    // Nothing to hint: no level, the level is passed, or the position is unknown to the search.
    None,
};

// "hint L", "hint R", "hint F", "hint stuck" or "hint none" (Pending reads as none); L is a swipe to
// the left, the clockwise quarter turn.
std::string HintText(HintKind hint);
HintKind HintOfMove(TurnMove move);

class HintSearch {
public:
    explicit HintSearch(LevelSolver solver, size_t maxStates = LevelSolver::DEFAULT_MAX_STATES);

    // Does at most `budget` boards' worth of work; true once the search is complete.
    bool Advance(size_t budget);
    // Runs the rest of the search at once.
    void Finish();
    bool ready() const { return m_Phase == Phase::Done; }

    // The first move of a shortest way to the pass from `state`; Pending before the search is ready.
    HintKind HintFor(const BoardPosition& state) const;
    // Fewest quarter turns that still pass the level from `state`, -1 when none does or it is unknown.
    int QuarterTurnsLeft(const BoardPosition& state) const;

    const LevelSolver& solver() const { return m_Solver; }
    // Boards reached from the start (the passed board not counted), and how many of them are stuck.
    size_t stateCount() const { return m_Table.size(); }
    size_t deadCount() const;
    // The state bound stopped the search: a board without a known way may still have one.
    bool boundReached() const { return m_BoundReached; }

private:
    enum class Phase { Explore, Distance, Done };
    static constexpr int PASSED = -2;
    static constexpr int UNSEEN = -1;

    // The board of a position the game plays (pieces in layout order), or -1 when the search has not
    // met it.
    int IndexOf(const BoardPosition& state) const;
    // Cost of the cheapest way from board u to the pass through move k, or INF.
    int64_t CostVia(int u, int k) const;
    void ExploreOne();
    void SettleOne();

    LevelSolver m_Solver;
    size_t m_MaxStates;
    Phase m_Phase = Phase::Explore;
    bool m_BoundReached = false;

    PackedLevel m_Packed;
    PackedKeyTable m_Table;
    // Per board and move (clockwise, counter-clockwise, half): the board reached, PASSED or UNSEEN.
    std::vector<std::array<int, 3>> m_Edges;
    std::deque<int> m_Frontier;
    // Scratch of the walk: the key explored, the key reached, and for boards that do not pack, the
    // positions they stand for.
    std::vector<uint8_t> m_From, m_To;
    BoardPosition m_State, m_Next;

    // Boards and moves leading into each board, as board * 3 + move.
    std::vector<std::vector<int>> m_Into;
    std::vector<int64_t> m_Cost;
    using Entry = std::pair<int64_t, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> m_Open;
};
