// Proves how few quarter turns pass a level. A level is read into a board position (board/board_rules.h)
// and every move is the game's rule: Apply, or the same rule on the board's packed key. Quarter turns
// cost a move, half turns none, so the search is a breadth-first walk with free edges taken first.
// Boards are told apart by a short key of fixed length (what matters for passing: stars never do, coins
// only when collecting, and pieces of one kind are interchangeable), kept in one flat table; the search
// allocates nothing per board, and separate levels can be solved on separate threads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_rules.h"
#include "board/layout_reader.h"

struct SolveReport {
    bool solvable = false;
    // Fewest quarter turns; -1 when unsolvable.
    int optimum = -1;
    std::vector<TurnMove> solution;
    // Settled boards reached (the passed board not counted) and how many of them cannot be passed from.
    size_t reachable = 0;
    size_t dead = 0;
    // The state bound stopped the search: the figures above cover only part of the level.
    bool boundReached = false;
};

// How the search plays a move. Packed plays it on the board's key (board/packed_level.h); Positions
// reads the key into a full position and plays Apply, the slower reference the packed form is held to
// (and the form for boards larger than the key packs).
enum class SolveStep : uint8_t { Packed, Positions };

class LevelSolver {
public:
    static constexpr int BOARD_SIZE = 7;
    static constexpr size_t DEFAULT_MAX_STATES = 2'000'000;

    // Takes a layout that the checker can search on a board of the given size (LayoutCheck's
    // Searchable: every piece inside, at most one filling piece per cell, no pick-up under a filling
    // piece or on a door, a hero, a door for an Escape level and coins for a Collect level, track
    // blocks on straight tracks that hold them); otherwise the failure says why.
    static LayoutResult<LevelSolver> FromLayout(const LevelLayout& layout, int size = BOARD_SIZE);

    const BoardPosition& start() const { return m_Start; }
    int size() const { return m_Size; }
    LevelMode mode() const { return m_Mode; }
    int maxCoinCount() const { return m_MaxCoinCount; }
    // Cells of the fixed blocks (one-side blocks included) and of the doors.
    const std::vector<CellPos>& fixedCells() const { return m_Fixed; }
    const std::vector<CellPos>& doors() const { return m_Doors; }

    // One move and the slides after it (Apply).
    BoardPosition Step(const BoardPosition& state, TurnMove move) const { return Apply(state, move); }
    // The gravity pass for the present direction without turning (used to settle a fresh layout).
    BoardPosition Settle(const BoardPosition& state) const { return Fall(state); }
    // The boards after each move of the list, starting from start().
    std::vector<BoardPosition> Replay(const std::vector<TurnMove>& moves) const;

    SolveReport Solve(size_t maxStates = DEFAULT_MAX_STATES, SolveStep step = SolveStep::Packed) const;

    // The same level opening at another board of it (one reached by moves from start()), for asking
    // what a first move leaves.
    LevelSolver StartingAt(const BoardPosition& state) const {
        LevelSolver other = *this;
        other.m_Start = state;
        return other;
    }

    // Layout text of a state (fixed pieces, doors, movers at their cells, pick-ups left), for generators.
    std::string LayoutOf(const BoardPosition& state) const;

private:
    int m_Size = BOARD_SIZE;
    LevelMode m_Mode = LevelMode::Escape;
    int m_MaxCoinCount = 0;
    std::vector<CellPos> m_Fixed;
    std::vector<FilledObjType> m_FixedKinds;
    std::vector<CellPos> m_Doors;
    BoardPosition m_Start;
};
