/*
 * Works out where pieces fall on a square board from its cell records, without touching the
 * screen. A cell is addressed by its line and its depth from the end pieces fall to, so the same
 * pass serves the four directions. GravityBoard::Place stores the cell a piece would reach on an
 * empty line; GravityPass then raises that cell to make room for what was placed below. The
 * direction given to Place must therefore be the one given to the pass.
 */
#include "board/gravity.h"

#include <algorithm>
#include <bit>

namespace {

bool AlongColumns(GridDir dir) { return dir == GridDir::Top || dir == GridDir::Down; }

// The cell at depth d of the line with index `line`.
CellPos CellAtDepth(int size, GridDir dir, int line, int d) {
    switch (dir) {
        case GridDir::Top:
            return {d, line};
        case GridDir::Down:
            return {size - 1 - d, line};
        case GridDir::Left:
            return {line, d};
        case GridDir::Right:
            return {line, size - 1 - d};
    }
    return {d, line};
}

}  // namespace

// The inverse of CellAtDepth: on a board of 5 with Right as the fall, column 3 lies at depth 5 - 1
// - 3 = 1.
int DepthOnLine(int size, GridDir dir, CellPos cell) {
    switch (dir) {
        case GridDir::Top:
            return cell.row;
        case GridDir::Down:
            return size - 1 - cell.row;
        case GridDir::Left:
            return cell.col;
        case GridDir::Right:
            return size - 1 - cell.col;
    }
    return cell.row;
}

std::vector<CellPos> LineFromDownEnd(int size, GridDir dir, CellPos cell) {
    std::vector<CellPos> line;
    line.reserve(size);
    int index = AlongColumns(dir) ? cell.col : cell.row;
    for (int d = 0; d < size; ++d) line.push_back(CellAtDepth(size, dir, index, d));
    return line;
}

BoardDir TrackAxis(CellPos start, CellPos end) {
    if (start.row == end.row) return BoardDir::Horizontal;
    if (start.col == end.col) return BoardDir::Vertical;
    return BoardDir::None;
}

TrackRecord TrackFromEnds(CellPos start, CellPos end, int size) {
    auto inside = [size](CellPos p) { return p.row >= 0 && p.col >= 0 && p.row < size && p.col < size; };
    TrackRecord track;
    if (inside(start)) track.start = start;
    if (inside(end)) track.end = end;
    // With an end missing the axis stays None and the end stays unset, which is what makes OnTrack
    // answer false and TrackBlockReach leave the block where it is.
    if (track.start && track.end) track.dir = TrackAxis(start, end);
    return track;
}

bool OnTrack(CellPos p, const TrackRecord& t) {
    if (!t.start || !t.end) return false;
    const CellPos s = *t.start, f = *t.end;
    if (t.dir == BoardDir::Horizontal)
        return p.row == s.row && p.col >= std::min(s.col, f.col) && p.col <= std::max(s.col, f.col);
    if (t.dir == BoardDir::Vertical)
        return p.col == s.col && p.row >= std::min(s.row, f.row) && p.row <= std::max(s.row, f.row);
    return false;
}

CellPos TrackBlockReach(int size, GridDir dir, CellPos cell, const TrackRecord& track) {
    if (!track.start || !track.end) return cell;
    const CellPos s = *track.start, f = *track.end;
    // The board's own end of the block's line. The cases below clamp the facing track end against
    // it, and min and max over both ends make their order irrelevant. Down on a board of 5 with a
    // track over rows 1 to 3 of column 2: e is (4, 2), and min(max(1, 3), 4) gives (3, 2).
    const CellPos e = CellAtDepth(size, dir, AlongColumns(dir) ? cell.col : cell.row, 0);
    switch (dir) {
        case GridDir::Top:
            if (track.dir == BoardDir::Horizontal) return cell;
            return {std::max(std::min(s.row, f.row), e.row), e.col};
        case GridDir::Left:
            if (track.dir == BoardDir::Vertical) return cell;
            return {e.row, std::max(std::min(s.col, f.col), e.col)};
        case GridDir::Down:
            if (track.dir == BoardDir::Horizontal) return cell;
            return {std::min(std::max(s.row, f.row), e.row), e.col};
        case GridDir::Right:
            if (track.dir == BoardDir::Vertical) return cell;
            return {e.row, std::min(std::max(s.col, f.col), e.col)};
    }
    return cell;
}

CellPos ReachOnEmptyLine(int size, GridDir dir, CellPos cell, FilledObjType kind, const TrackRecord* track) {
    switch (RoleOf(kind)) {
        case PieceRole::Hero:
        case PieceRole::Loose:
            return CellAtDepth(size, dir, AlongColumns(dir) ? cell.col : cell.row, 0);
        case PieceRole::TrackBlock:
            return track ? TrackBlockReach(size, dir, cell, *track) : cell;
        default:
            return cell;
    }
}

bool IsFillingKind(FilledObjType kind) {
    // Everything that fills its cell but the door, whose cell pieces may fall into.
    switch (RoleOf(kind)) {
        case PieceRole::Hero:
        case PieceRole::Loose:
        case PieceRole::TrackBlock:
        case PieceRole::Fixed:
            return true;
        default:
            return false;
    }
}

void GravityBoard::Reset(int size) {
    m_Size = size;
    m_Cells.assign(static_cast<size_t>(size) * size, GravityCell{});
    // Larger boards get no masks, since a line would not fit in 64 bits; RowBits and ColumnBits
    // must not be asked for then.
    const size_t lines = size <= MAX_MASKED_SIZE ? static_cast<size_t>(size) : 0;
    m_RowBits.assign(lines, 0);
    m_ColumnBits.assign(lines, 0);
}

// The cell must lie on the board, as the index is not checked. The track is read during the call
// and not kept.
void GravityBoard::Place(CellPos p, FilledObjType kind, GridDir dir, const TrackRecord* track) {
    GravityCell& cell = m_Cells[static_cast<size_t>(p.row) * m_Size + p.col];
    cell.kind = kind;
    cell.reach = ReachOnEmptyLine(m_Size, dir, p, kind, track);
    if (m_Size > MAX_MASKED_SIZE) return;
    uint64_t& row = m_RowBits[static_cast<size_t>(p.row)];
    uint64_t& column = m_ColumnBits[static_cast<size_t>(p.col)];
    if (IsFillingKind(kind)) {
        row |= uint64_t{1} << p.col;
        column |= uint64_t{1} << p.row;
    } else {
        // Clearing matters when a cell is placed again with a door or an empty kind: a stale bit
        // would make the pass visit it as a piece.
        row &= ~(uint64_t{1} << p.col);
        column &= ~(uint64_t{1} << p.row);
    }
}

std::vector<GravityMove> GravityPass(const GravityBoard& board, GridDir dir) {
    std::vector<GravityMove> moves;
    GravityPass(board, dir, moves);
    return moves;
}

void GravityPass(const GravityBoard& board, GridDir dir, std::vector<GravityMove>& moves) {
    moves.clear();
    const int n = board.size();
    // Lines are columns for Top and Down, rows for Left and Right; depth 0 is at index n - 1 of the
    // line for Down and Right. Worked out once here rather than per cell: the checker runs this pass
    // for every board it meets.
    const bool columns = AlongColumns(dir);
    const bool fromHigh = dir == GridDir::Down || dir == GridDir::Right;
    auto cellAt = [&](int line, int depth) {
        const int along = fromHigh ? n - 1 - depth : depth;
        return columns ? CellPos{along, line} : CellPos{line, along};
    };
    auto depthOf = [&](CellPos c) {
        const int along = columns ? c.row : c.col;
        return fromHigh ? n - 1 - along : along;
    };
    for (int line = 0; line < n; ++line) {
        CellPos p;
        int pDepth = -1;  // none placed yet on this line
        // The filling cell at depth d, in order from the down end.
        auto visit = [&](int d) {
            const CellPos at = cellAt(line, d);
            const GravityCell& cell = board.At(at);
            CellPos t = cell.reach;
            // A reach off the piece's own line (a broken piece) keeps it in place.
            if (!board.Contains(t) || (columns ? t.col != line : t.row != line)) t = at;
            int tDepth = depthOf(t);
            // The wanted depth is already taken or passed. Falling to Top with a fixed block at
            // depth 2 and a loose one at depth 4: the loose one wants depth 0, which is not beyond
            // 2, so it gets depth 3.
            if (pDepth >= 0 && tDepth <= pDepth) {
                // The kind is read at the cell the last piece was sent to, so once that is the
                // door, the next piece is sent there too. At the far end of the line there is no
                // next cell, so the last one is given again instead of an index off the board.
                if (board.At(p).kind == FilledObjType::Door || pDepth == n - 1) {
                    t = p;
                    tDepth = pDepth;
                } else {
                    tDepth = pDepth + 1;
                    t = cellAt(line, tDepth);
                }
            }
            moves.push_back({at, t, cell.kind});
            p = t;
            pDepth = tDepth;
        };
        // Without masks each cell of the line is read; the moves and their order are the same as
        // in the masked walk.
        if (n > GravityBoard::MAX_MASKED_SIZE) {
            for (int d = 0; d < n; ++d)
                if (IsFillingKind(board.At(cellAt(line, d)).kind)) visit(d);
            continue;
        }
        // Bits are taken from the down end: the highest index first for Down and Right, the lowest
        // first otherwise. Down on a board of 5 with pieces in rows 1 and 4 visits row 4 at depth
        // 0, then row 1 at depth 3. Each bit is cleared before its visit, so the loop ends when
        // none is left.
        for (uint64_t bits = columns ? board.ColumnBits(line) : board.RowBits(line); bits != 0;) {
            const int along = fromHigh ? 63 - std::countl_zero(bits) : std::countr_zero(bits);
            bits &= ~(uint64_t{1} << along);
            visit(fromHigh ? n - 1 - along : along);
        }
    }
}

std::vector<CellPos> CellsCrossed(CellPos from, CellPos to) {
    std::vector<CellPos> cells;
    ForEachCellCrossed(from, to, [&cells](CellPos c) {
        cells.push_back(c);
        return true;
    });
    return cells;
}
