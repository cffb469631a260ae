// The rules of falling, computable without the screen. After every turn each loose piece falls along
// its line towards the bottom of the screen; the pass walks each line from its down end, giving every
// piece the cell it would reach on an empty line, raised to just above the last piece placed below it.
// A fixed piece keeps its cell and so becomes the floor of what lies above it; once the door has been
// given to a piece, everything after it on that line falls into the door.
//
// The rules of play (board/board_rules.h) build the fall after each turn on this pass; the animated
// board and the level checker both get it from there.
#pragma once
#include <optional>
#include <vector>

#include "board/board_dir.h"
#include "board/filled_obj_type.h"
#include "board/grid_dir.h"

struct CellPos {
    int row = 0;
    int col = 0;
    constexpr bool operator==(const CellPos&) const = default;
};

// The ends of a track block's track; either may lie outside the board (a broken layout).
struct TrackRecord {
    std::optional<CellPos> start;
    std::optional<CellPos> end;
    BoardDir dir = BoardDir::None;
};

// What the pass reads of one cell: the kind recorded there, and for a filled cell the cell its piece
// would reach on an empty line.
struct GravityCell {
    FilledObjType kind = FilledObjType::None;
    CellPos reach;
};

// A square board of cell records, indexed [row][col].
class GravityBoard {
public:
    explicit GravityBoard(int size = 0) : m_Size(size), m_Cells(static_cast<size_t>(size) * size) {}
    int size() const { return m_Size; }
    GravityCell& At(CellPos p) { return m_Cells[static_cast<size_t>(p.row) * m_Size + p.col]; }
    const GravityCell& At(CellPos p) const { return m_Cells[static_cast<size_t>(p.row) * m_Size + p.col]; }
    bool Contains(CellPos p) const { return p.row >= 0 && p.col >= 0 && p.row < m_Size && p.col < m_Size; }

    // Records a piece and fills in where it would go on an empty line for the direction dir.
    void Place(CellPos p, FilledObjType kind, GridDir dir, const TrackRecord* track = nullptr);

private:
    int m_Size;
    std::vector<GravityCell> m_Cells;
};

// One piece's order from the pass; fixed pieces get one too (from == to), as they do on the board.
struct GravityMove {
    CellPos from;
    CellPos to;
    FilledObjType kind = FilledObjType::None;
};

// The cells of the line through cell along which pieces fall, from the down end to the far end.
std::vector<CellPos> LineFromDownEnd(int size, GridDir dir, CellPos cell);
// Distance of a cell from the down end of its line (0 at the down end).
int DepthOnLine(int size, GridDir dir, CellPos cell);

// The axis of a track from its two ends: a row when they share a row (a one-cell track too), a column
// when they share a column, none otherwise.
BoardDir TrackAxis(CellPos start, CellPos end);
// Where a track block at cell goes on an empty line: along its track to the end facing the bottom of
// the screen; it stays put while its track lies across the fall, and when its track is broken.
CellPos TrackBlockReach(int size, GridDir dir, CellPos cell, const TrackRecord& track);
// Where a piece of the given kind at cell goes on an empty line: heroes, loose and police blocks to the
// down end, a track block along its track, everything else nowhere.
CellPos ReachOnEmptyLine(int size, GridDir dir, CellPos cell, FilledObjType kind, const TrackRecord* track);

// Kinds a cell can record that stop or move in the pass (the door's cell counts as free).
bool IsFillingKind(FilledObjType kind);

// The whole pass, in the order the board tells its pieces to move: lines in index order, each from
// its down end.
std::vector<GravityMove> GravityPass(const GravityBoard& board, GridDir dir);
// The cells a straight slide passes over: from the first cell after `from` up to and including `to`;
// empty for a zero move. This is where a slide meets stars, coins and the door.
std::vector<CellPos> CellsCrossed(CellPos from, CellPos to);
