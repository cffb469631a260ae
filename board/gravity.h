// The rules of falling, computable without the screen. After every turn each loose piece falls along
// its line towards the bottom of the screen; the pass walks each line from its down end, giving every
// piece the cell it would reach on an empty line, raised to just above the last piece placed below it.
// A fixed piece keeps its cell and so becomes the floor of what lies above it; once the door has been
// given to a piece, everything after it on that line falls into the door.
//
// The rules of play (board/board_rules.h) build the fall after each turn on this pass; the animated
// board and the level checker both get it from there.
#pragma once
#include <cstdint>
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
    explicit GravityBoard(int size = 0) { Reset(size); }
    // Empties the board for a fresh pass, keeping its storage.
    void Reset(int size);
    int size() const { return m_Size; }
    const GravityCell& At(CellPos p) const { return m_Cells[static_cast<size_t>(p.row) * m_Size + p.col]; }
    bool Contains(CellPos p) const { return p.row >= 0 && p.col >= 0 && p.row < m_Size && p.col < m_Size; }

    // Records a piece and fills in where it would go on an empty line for the direction dir.
    void Place(CellPos p, FilledObjType kind, GridDir dir, const TrackRecord* track = nullptr);

    // Boards up to this size also keep, per row and per column, a bit for every cell that stops or
    // moves in the pass, so that the pass visits only those cells.
    static constexpr int MAX_MASKED_SIZE = 64;
    // Bit c of row r / bit r of column c: the cell records a filling piece.
    uint64_t RowBits(int row) const { return m_RowBits[static_cast<size_t>(row)]; }
    uint64_t ColumnBits(int col) const { return m_ColumnBits[static_cast<size_t>(col)]; }

private:
    int m_Size = 0;
    std::vector<GravityCell> m_Cells;
    std::vector<uint64_t> m_RowBits, m_ColumnBits;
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
// The track block's rule, in one place: a track is given by its two ends, an end outside a board of
// `size` is no end, and the axis follows from two ends. The block stands on its track and moves only
// along it: on an empty line to the end facing the bottom of the screen; it stays put while its track
// lies across the fall, and when its track is broken.
TrackRecord TrackFromEnds(CellPos start, CellPos end, int size);
bool OnTrack(CellPos cell, const TrackRecord& track);
CellPos TrackBlockReach(int size, GridDir dir, CellPos cell, const TrackRecord& track);
// Where a piece of the given kind at cell goes on an empty line: heroes, loose and police blocks to the
// down end, a track block along its track, everything else nowhere.
CellPos ReachOnEmptyLine(int size, GridDir dir, CellPos cell, FilledObjType kind, const TrackRecord* track);

// Kinds a cell can record that stop or move in the pass (the door's cell counts as free).
bool IsFillingKind(FilledObjType kind);

// The whole pass, in the order the board tells its pieces to move: lines in index order, each from
// its down end.
std::vector<GravityMove> GravityPass(const GravityBoard& board, GridDir dir);
// The same pass into `out` (emptied first), for callers that run many passes over one list.
void GravityPass(const GravityBoard& board, GridDir dir, std::vector<GravityMove>& out);
// The cells a straight slide passes over: from the first cell after `from` up to and including `to`;
// empty for a zero move. This is where a slide meets stars, coins and the door.
std::vector<CellPos> CellsCrossed(CellPos from, CellPos to);
// The same cells handed one by one to visit(cell), which returns false to stop the walk there.
template <class Visit>
void ForEachCellCrossed(CellPos from, CellPos to, Visit&& visit) {
    const int dr = (to.row > from.row) - (to.row < from.row);
    const int dc = (to.col > from.col) - (to.col < from.col);
    CellPos at = from;
    while (!(at == to)) {
        at.row += dr;
        at.col += dc;
        if (!visit(at)) return;
        // Guards against a destination off the slide's line.
        if (dr != 0 && dc != 0) return;
    }
}
