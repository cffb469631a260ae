// Proves how few quarter turns pass a level. A level is read into its fixed furniture (blocks, doors,
// tracks) and a settled board state (direction, loose pieces, pick-ups left); one turn is the game's own
// gravity pass followed by the slides it orders, each slide touching what CellsCrossed says it crosses:
// a star is taken by whatever crosses it (counted for a hero), a coin only by a hero, and the door
// swallows every piece that reaches it (a hero passes the level). Quarter turns cost a move, half turns
// none, so the search is a breadth-first walk with free edges taken first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/gravity.h"
#include "board/layout_reader.h"

// One player move: L = swipe left (clockwise quarter turn), R = counter-clockwise, F = half turn.
enum class TurnMove : uint8_t { Clockwise, CounterClockwise, Half };

char MoveLetter(TurnMove move);
// "L R F"; the empty list is "-".
std::string MovesText(const std::vector<TurnMove>& moves);
// Reads letters L, R, F separated by spaces or nothing; false on any other letter.
bool ParseMoves(std::string_view text, std::vector<TurnMove>& out);

struct SolverPiece {
    FilledObjType kind = FilledObjType::None;
    CellPos at;
    // Index into the solver's tracks for a track block, else -1.
    int track = -1;
    bool alive = true;
};

// A settled board: where every loose piece stands once the slides of the last turn have ended.
struct SolverState {
    GridDir dir = GridDir::Top;
    std::vector<SolverPiece> movers;
    std::vector<CellPos> stars;
    std::vector<CellPos> coins;
    // Per door: its cell still records the door (it reads empty once a piece has been swallowed there).
    std::vector<bool> doorRecorded;
    int starsCollected = 0;
    int coinsCollected = 0;
    bool passed = false;
};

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

class LevelSolver {
public:
    static constexpr int BOARD_SIZE = 7;
    static constexpr size_t DEFAULT_MAX_STATES = 2'000'000;

    // Checks that the layout fits a board of the given size: every piece inside, at most one filling
    // piece per cell, no pick-up under a filling piece or on a door, a hero, a door for an Escape level
    // and coins for a Collect level, track blocks on straight tracks that hold them.
    static LayoutResult<LevelSolver> FromLayout(const LevelLayout& layout, int size = BOARD_SIZE);

    const SolverState& start() const { return m_Start; }
    int size() const { return m_Size; }
    LevelMode mode() const { return m_Mode; }
    int maxCoinCount() const { return m_MaxCoinCount; }
    // Cells of the fixed blocks (one-side blocks included) and of the doors.
    const std::vector<CellPos>& fixedCells() const { return m_Fixed; }
    const std::vector<CellPos>& doors() const { return m_Doors; }

    // One move and the slides after it; a passed state stays as it is.
    SolverState Step(const SolverState& state, TurnMove move) const;
    // The gravity pass for the present direction without turning (used to settle a fresh layout).
    SolverState Settle(const SolverState& state) const;
    // The boards after each move of the list, starting from start().
    std::vector<SolverState> Replay(const std::vector<TurnMove>& moves) const;

    SolveReport Solve(size_t maxStates = DEFAULT_MAX_STATES) const;

    // Layout text of a state (fixed pieces, doors, movers at their cells, pick-ups left), for generators.
    std::string LayoutOf(const SolverState& state) const;

private:
    SolverState Slide(const SolverState& state, GridDir dir) const;
    // Compact key of the parts of a state that matter for passing (stars never do; coins only when
    // collecting); interchangeable pieces are listed in cell order.
    std::string KeyOf(const SolverState& state) const;
    SolverState FromKey(const std::string& key) const;
    bool IsDoor(CellPos p, int* index = nullptr) const;

    int m_Size = BOARD_SIZE;
    LevelMode m_Mode = LevelMode::Escape;
    int m_MaxCoinCount = 0;
    std::vector<CellPos> m_Fixed;
    std::vector<FilledObjType> m_FixedKinds;
    std::vector<CellPos> m_Doors;
    std::vector<TrackRecord> m_Tracks;
    SolverState m_Start;
};
