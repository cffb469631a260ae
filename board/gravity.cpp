#include "board/gravity.h"

#include <algorithm>

namespace {

bool AlongColumns(GridDir dir) { return dir == GridDir::Top || dir == GridDir::Down; }

// The cell at depth d of the line with index `line`.
CellPos CellAtDepth(int size, GridDir dir, int line, int d) {
    switch (dir) {
        case GridDir::Top: return {d, line};
        case GridDir::Down: return {size - 1 - d, line};
        case GridDir::Left: return {line, d};
        case GridDir::Right: return {line, size - 1 - d};
    }
    return {d, line};
}

}  // namespace

int DepthOnLine(int size, GridDir dir, CellPos cell) {
    switch (dir) {
        case GridDir::Top: return cell.row;
        case GridDir::Down: return size - 1 - cell.row;
        case GridDir::Left: return cell.col;
        case GridDir::Right: return size - 1 - cell.col;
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

CellPos TrackBlockReach(int size, GridDir dir, CellPos cell, const TrackRecord& track) {
    if (!track.start || !track.end) return cell;
    const CellPos s = *track.start, f = *track.end;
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
    switch (kind) {
        case FilledObjType::Player:
        case FilledObjType::MovableBoard:
        case FilledObjType::Police: return LineFromDownEnd(size, dir, cell).front();
        case FilledObjType::LimitedMovableBoard: return track ? TrackBlockReach(size, dir, cell, *track) : cell;
        default: return cell;
    }
}

bool IsFillingKind(FilledObjType kind) { return kind != FilledObjType::None && kind != FilledObjType::Door; }

void GravityBoard::Place(CellPos p, FilledObjType kind, GridDir dir, const TrackRecord* track) {
    GravityCell& cell = At(p);
    cell.kind = kind;
    cell.reach = ReachOnEmptyLine(m_Size, dir, p, kind, track);
}

std::vector<GravityMove> GravityPass(const GravityBoard& board, GridDir dir) {
    std::vector<GravityMove> moves;
    const int n = board.size();
    for (int line = 0; line < n; ++line) {
        std::optional<CellPos> p;
        for (int d = 0; d < n; ++d) {
            const CellPos at = CellAtDepth(n, dir, line, d);
            const GravityCell& cell = board.At(at);
            if (!IsFillingKind(cell.kind)) continue;
            CellPos t = cell.reach;
            // A reach off the piece's own line (a broken piece) keeps it in place.
            if (!board.Contains(t) || (AlongColumns(dir) ? t.col != at.col : t.row != at.row)) t = at;
            if (p && DepthOnLine(n, dir, t) <= DepthOnLine(n, dir, *p)) {
                const int pDepth = DepthOnLine(n, dir, *p);
                if (board.At(*p).kind == FilledObjType::Door || pDepth == n - 1)
                    t = *p;
                else
                    t = CellAtDepth(n, dir, line, pDepth + 1);
            }
            moves.push_back({at, t, cell.kind});
            p = t;
        }
    }
    return moves;
}

std::vector<CellPos> CellsCrossed(CellPos from, CellPos to) {
    std::vector<CellPos> cells;
    int dr = (to.row > from.row) - (to.row < from.row);
    int dc = (to.col > from.col) - (to.col < from.col);
    CellPos at = from;
    while (!(at == to)) {
        at.row += dr;
        at.col += dc;
        cells.push_back(at);
        // Guards against a destination off the slide's line.
        if (dr != 0 && dc != 0) break;
    }
    return cells;
}
