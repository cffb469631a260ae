#include "board/board_rules.h"

#include <algorithm>

#include "board/layout_reader.h"

namespace {

bool Inside(int size, CellPos p) { return p.row >= 0 && p.col >= 0 && p.row < size && p.col < size; }

// The track as the board's track block reads it (a plain entry is a track of its own cell).
TrackRecord TrackOf(const FilledObjConfig& config, int size) {
    if (const auto* lc = dynamic_cast<const LimitedMovableBoardConfig*>(&config))
        return TrackFromEnds({lc->startRow, lc->startCol}, {lc->endRow, lc->endCol}, size);
    return TrackFromEnds({config.row, config.col}, {config.row, config.col}, size);
}

template <class T>
bool EraseOne(std::vector<T>& v, const T& x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it == v.end()) return false;
    v.erase(it);
    return true;
}

}  // namespace

char MoveLetter(TurnMove move) {
    switch (move) {
        case TurnMove::Clockwise:
            return 'L';
        case TurnMove::CounterClockwise:
            return 'R';
        case TurnMove::Half:
            return 'F';
    }
    return '?';
}

std::string MovesText(const std::vector<TurnMove>& moves) {
    if (moves.empty()) return "-";
    std::string text;
    for (TurnMove m : moves) {
        if (!text.empty()) text += ' ';
        text += MoveLetter(m);
    }
    return text;
}

bool ParseMoves(std::string_view text, std::vector<TurnMove>& out) {
    out.clear();
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '-') continue;
        if (c == 'L')
            out.push_back(TurnMove::Clockwise);
        else if (c == 'R')
            out.push_back(TurnMove::CounterClockwise);
        else if (c == 'F')
            out.push_back(TurnMove::Half);
        else
            return false;
    }
    return true;
}

int BoardFurniture::DoorAt(CellPos p) const {
    for (size_t i = 0; i < doors.size(); ++i)
        if (doors[i] == p) return static_cast<int>(i);
    return -1;
}

BoardPosition PositionFromLayout(const LevelLayout& layout, int size) {
    auto furniture = std::make_shared<BoardFurniture>();
    furniture->size = size;
    furniture->mode = layout.mode;
    furniture->maxCoinCount = layout.maxCoinCount;
    BoardPosition position;
    for (const FilledObjConfigPtr& config : layout.filledObjs) {
        if (!config) continue;
        const CellPos at{config->row, config->col};
        if (!Inside(size, at)) continue;
        const FilledObjType kind = config->type;
        switch (RoleOf(kind)) {
            case PieceRole::Star:
                position.stars.push_back(at);
                break;
            case PieceRole::Coin:
                position.coins.push_back(at);
                break;
            case PieceRole::Door:
                furniture->doors.push_back(at);
                position.doorRecorded.push_back(true);
                break;
            case PieceRole::Fixed:
                furniture->blocks.push_back(at);
                break;
            case PieceRole::Hero:
            case PieceRole::Loose:
                position.pieces.push_back({kind, at});
                break;
            case PieceRole::TrackBlock:
                position.pieces.push_back({kind, at, static_cast<int>(furniture->tracks.size())});
                furniture->tracks.push_back(TrackOf(*config, size));
                break;
            case PieceRole::None:
            case PieceRole::Decoration:
                break;
        }
    }
    position.furniture = std::move(furniture);
    return position;
}

bool IsMoveAllowed(const BoardPosition& position, TurnMove move) { return move == TurnMove::Half || !position.passed; }

namespace {

// Scratch of the pass, kept per thread: a search plays millions of moves and should not allocate for
// each one.
struct FallScratch {
    GravityBoard board;
    std::vector<int> pieceAt;
    std::vector<GravityMove> moves;
    // The fixed blocks of the last furniture seen, placed once for each direction: they never move.
    const BoardFurniture* furniture = nullptr;
    std::shared_ptr<const BoardFurniture> keepAlive;
    GravityBoard blocks[4];

    const GravityBoard& BlocksFor(const std::shared_ptr<const BoardFurniture>& f, GridDir dir) {
        if (furniture != f.get()) {
            furniture = f.get();
            keepAlive = f;
            for (int d = 0; d < 4; ++d) {
                blocks[d].Reset(f->size);
                for (CellPos p : f->blocks) blocks[d].Place(p, FilledObjType::StaticBoard, static_cast<GridDir>(d));
            }
        }
        return blocks[static_cast<int>(dir)];
    }
};

FallScratch& Scratch() {
    thread_local FallScratch s_Scratch;
    return s_Scratch;
}

// Copies a position into one whose storage is reused; the shared furniture is only re-pointed when it
// differs (the reference count would otherwise change twice for nothing).
void CopyPosition(const BoardPosition& from, BoardPosition& to) {
    if (&from == &to) return;
    if (to.furniture != from.furniture) to.furniture = from.furniture;
    to.dir = from.dir;
    to.pieces = from.pieces;
    to.stars = from.stars;
    to.coins = from.coins;
    to.doorRecorded = from.doorRecorded;
    to.doorTook = from.doorTook;
    to.starsTaken = from.starsTaken;
    to.coinsTaken = from.coinsTaken;
    to.moves = from.moves;
    to.passed = from.passed;
}

// The fall for next's direction, worked out on next itself: the whole pass is known before any piece
// is moved, so reading and writing one position is safe.
void FallInPlace(BoardPosition& next, FallReport* report) {
    if (report) *report = {};
    if (!next.furniture) return;
    const BoardFurniture& f = *next.furniture;
    const int n = f.size;
    const GridDir dir = next.dir;

    FallScratch& scratch = Scratch();
    GravityBoard& board = scratch.board;
    board = scratch.BlocksFor(next.furniture, dir);
    for (size_t i = 0; i < f.doors.size(); ++i)
        if (next.doorRecorded[i]) board.Place(f.doors[i], FilledObjType::Door, dir);
    std::vector<int>& pieceAt = scratch.pieceAt;
    pieceAt.assign(static_cast<size_t>(n) * n, -1);
    for (size_t i = 0; i < next.pieces.size(); ++i) {
        const RulesPiece& m = next.pieces[i];
        if (!m.alive) continue;
        board.Place(m.at, m.kind, dir, m.track >= 0 ? &f.tracks[m.track] : nullptr);
        pieceAt[static_cast<size_t>(m.at.row) * n + m.at.col] = static_cast<int>(i);
    }
    GravityPass(board, dir, scratch.moves);

    // What a fall picks up counts only while the level is still to be passed.
    const bool counting = !next.passed;
    const int coinsBefore = next.coinsTaken;
    for (const GravityMove& move : scratch.moves) {
        const int index = pieceAt[static_cast<size_t>(move.from.row) * n + move.from.col];
        if (move.from == move.to || index < 0) {
            // Standing pieces get their order too: the board tells every piece of the pass.
            if (report) report->orders.push_back({move.from, move.to, move.kind, false});
            continue;
        }
        RulesPiece& piece = next.pieces[index];
        const bool hero = RoleOf(piece.kind) == PieceRole::Hero;
        const bool tracked = RoleOf(piece.kind) == PieceRole::TrackBlock;
        bool swallowed = false;
        CellPos end = move.to;
        ForEachCellCrossed(move.from, move.to, [&](CellPos c) {
            if (f.DoorAt(c) >= 0) {
                swallowed = true;
                // A hero or loose block stops in the door's cell; a track block runs its slide out.
                if (!tracked) {
                    end = c;
                    return false;
                }
                return true;
            }
            if (EraseOne(next.stars, c)) {
                const bool counted = counting && hero;
                if (counted) ++next.starsTaken;
                if (report) report->pickups.push_back({c, FilledObjType::Star, move.from, counted});
            }
            if (hero && EraseOne(next.coins, c)) {
                if (counting) ++next.coinsTaken;
                if (report) report->pickups.push_back({c, FilledObjType::Coin, move.from, counting});
            }
            return true;
        });
        piece.at = end;
        if (report) report->orders.push_back({move.from, end, piece.kind, swallowed});
        if (!swallowed) continue;
        piece.alive = false;
        ++next.doorTook;
        // The swallowed piece clears the cell it ended in; when that is the door's, the door's record
        // goes with it.
        if (const int door = f.DoorAt(end); door >= 0) next.doorRecorded[door] = false;
        if (hero && counting) next.passed = true;
    }
    if (counting && f.mode == LevelMode::Collect && next.coinsTaken > coinsBefore && next.coinsTaken >= f.maxCoinCount)
        next.passed = true;
    if (report) report->passes = next.passed && counting;
}

}  // namespace

BoardPosition Fall(const BoardPosition& position, FallReport* report) {
    BoardPosition next = position;
    FallInPlace(next, report);
    return next;
}

void ApplyInto(const BoardPosition& position, TurnMove move, BoardPosition& out, FallReport* report) {
    CopyPosition(position, out);
    if (!IsMoveAllowed(position, move)) {
        if (report) *report = {};
        return;
    }
    if (move == TurnMove::Half) {
        out.dir = GridDirAfterFlip(position.dir);
    } else {
        out.dir = GridDirAfterRotate(position.dir, move == TurnMove::Clockwise);
        ++out.moves;
    }
    FallInPlace(out, report);
}

BoardPosition Apply(const BoardPosition& position, TurnMove move, FallReport* report) {
    BoardPosition out;
    ApplyInto(position, move, out, report);
    return out;
}

BoardPosition Skip(const BoardPosition& position) {
    BoardPosition next = position;
    next.passed = true;
    return next;
}
