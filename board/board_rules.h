// The rules of play as pure functions over a board position. A position is a small value: the fixed
// furniture (blocks, doors, tracks; shared between copies), the loose pieces where they rest, the
// pick-ups left, what the door took, the stars and coins picked up, the direction, the moves made and
// whether the level is passed. Apply(position, move) answers what one quarter or half turn does:
//
//   BoardPosition next = Apply(position, TurnMove::Clockwise);          // the checker, hints, undo
//   FallReport report; next = Apply(position, move, &report);           // the animated board
//
// The fall after a turn follows the gravity pass (board/gravity.h); every slide then meets what it
// crosses: a star is taken by whatever crosses it (counted for a hero), a coin only by a hero, and a
// door stops every hero, loose block and police block in its cell (a track block runs its slide out)
// and swallows it; a hero swallowed passes the level, and so does the last coin of a Collect level.
// A level is passed once. Quarter turns are refused once it is passed; a half turn stays allowed and
// moves the pieces, but what it picks up no longer counts.
//
// The animated board carries out a FallReport: each piece slides to the cell it was given, and the
// pick-ups and the door react only to the piece the report gives them. The level checker searches
// with Apply. Nothing here touches the scene, so every answer is the same at any speed or frame rate.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/gravity.h"
#include "board/level_mode.h"

struct LevelLayout;

// One player move: L = swipe left (clockwise quarter turn), R = counter-clockwise, F = half turn.
enum class TurnMove : uint8_t { Clockwise, CounterClockwise, Half };

char MoveLetter(TurnMove move);
// "L R F"; the empty list is "-".
std::string MovesText(const std::vector<TurnMove>& moves);
// Reads letters L, R, F separated by spaces or nothing; false on any other letter.
bool ParseMoves(std::string_view text, std::vector<TurnMove>& out);

// What never moves during a level.
struct BoardFurniture {
    int size = 7;
    LevelMode mode = LevelMode::Escape;
    // Coins that pass a Collect level.
    int maxCoinCount = 0;
    // Fixed blocks, one-side blocks included.
    std::vector<CellPos> blocks;
    std::vector<CellPos> doors;
    std::vector<TrackRecord> tracks;

    // Index into doors, or -1.
    int DoorAt(CellPos p) const;
};

// A hero, loose block, police block or track block.
struct RulesPiece {
    FilledObjType kind = FilledObjType::None;
    CellPos at;
    // Index into the furniture's tracks for a track block, else -1.
    int track = -1;
    bool alive = true;
    constexpr bool operator==(const RulesPiece&) const = default;
};

struct BoardPosition {
    std::shared_ptr<const BoardFurniture> furniture;
    GridDir dir = GridDir::Top;
    // In spawn order; a piece the door took stays listed with alive = false.
    std::vector<RulesPiece> pieces;
    std::vector<CellPos> stars;
    std::vector<CellPos> coins;
    // Per door: its cell still records the door. A piece swallowed there clears the record, and from
    // then on the door no longer stops the pieces above (it still swallows what crosses it).
    std::vector<bool> doorRecorded;
    int doorTook = 0;
    int starsTaken = 0;
    int coinsTaken = 0;
    int moves = 0;
    bool passed = false;

    int size() const { return furniture ? furniture->size : 0; }
};

// One piece's slide of a fall, as the board carries it out.
struct FallOrder {
    CellPos from;
    CellPos to;
    FilledObjType kind = FilledObjType::None;
    // The door takes the piece on its way (it ends in the door's cell unless it is a track block).
    bool swallowed = false;
};

// A pick-up met by a slide: by the piece that set off from `by`.
struct PickupTaken {
    CellPos at;
    FilledObjType kind = FilledObjType::Star;
    CellPos by;
    // Picked up by a hero before the level was passed: it goes into the count.
    bool counted = false;
};

struct FallReport {
    // Every piece of the pass in the order it gives them, standing ones (from == to) included.
    std::vector<FallOrder> orders;
    std::vector<PickupTaken> pickups;
    // This fall passed the level.
    bool passes = false;
};

// The start of a level: pieces where the layout puts them (pieces outside a board of `size`, and
// entries the board does not build, are left out), direction Top, nothing taken, no moves.
BoardPosition PositionFromLayout(const LevelLayout& layout, int size);

// Whether the move is played at all: quarter turns are refused once the level is passed.
bool IsMoveAllowed(const BoardPosition& position, TurnMove move);
// The board after the move and the fall it causes; a refused move leaves the position as it is.
BoardPosition Apply(const BoardPosition& position, TurnMove move, FallReport* report = nullptr);
// The same into `out`, whose storage is reused (`out` may be `position` itself): a search that plays
// millions of moves allocates nothing for each one.
void ApplyInto(const BoardPosition& position, TurnMove move, BoardPosition& out, FallReport* report = nullptr);
// The fall for the present direction without turning.
BoardPosition Fall(const BoardPosition& position, FallReport* report = nullptr);
// A pass without playing (the skip): the level is passed with the moves made so far.
BoardPosition Skip(const BoardPosition& position);
