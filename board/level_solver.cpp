#include "board/level_solver.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <unordered_map>

#include "frame/enum_names.h"

namespace {

constexpr uint8_t GONE = 0xFF;

std::string CellText(CellPos p) { return "(" + std::to_string(p.row) + "," + std::to_string(p.col) + ")"; }

bool IsMoverKind(FilledObjType kind) {
    return kind == FilledObjType::Player || kind == FilledObjType::MovableBoard || kind == FilledObjType::Police ||
           kind == FilledObjType::LimitedMovableBoard;
}

bool IsFixedKind(FilledObjType kind) {
    return kind == FilledObjType::StaticBoard || kind == FilledObjType::OneSideBoardHorizontal ||
           kind == FilledObjType::OneSideBoardVertical;
}

// The track as the board's track block reads it: its axis follows from the ends, a one-cell track
// counts as a row.
TrackRecord TrackOf(const LimitedMovableBoardConfig& c, int size) {
    TrackRecord track;
    CellPos s{c.startRow, c.startCol}, f{c.endRow, c.endCol};
    auto inside = [size](CellPos p) { return p.row >= 0 && p.col >= 0 && p.row < size && p.col < size; };
    if (inside(s)) track.start = s;
    if (inside(f)) track.end = f;
    if (track.start && track.end) track.dir = TrackAxis(s, f);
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

template <class T>
bool Contains(const std::vector<T>& v, const T& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

char MoveLetter(TurnMove move) {
    switch (move) {
        case TurnMove::Clockwise: return 'L';
        case TurnMove::CounterClockwise: return 'R';
        case TurnMove::Half: return 'F';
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

LayoutResult<LevelSolver> LevelSolver::FromLayout(const LevelLayout& layout, int size) {
    LevelSolver solver;
    solver.m_Size = size;
    solver.m_Mode = layout.mode;
    solver.m_MaxCoinCount = layout.maxCoinCount;
    auto inside = [size](CellPos p) { return p.row >= 0 && p.col >= 0 && p.row < size && p.col < size; };
    std::vector<CellPos> filled;
    std::vector<CellPos> pickups;
    int heroes = 0;
    for (const FilledObjConfigPtr& config : layout.filledObjs) {
        if (!config) continue;
        const CellPos at{config->row, config->col};
        const std::string where = GameFrame::EnumToString(config->type) + " at " + CellText(at);
        if (!inside(at)) return LayoutResult<LevelSolver>::Fail(where + " lies outside the board");
        if (config->type == FilledObjType::None || config->type == FilledObjType::VerticalTrack ||
            config->type == FilledObjType::HorizontalTrack)
            continue;
        const FilledObjType kind = config->type;
        if (kind == FilledObjType::Star || kind == FilledObjType::Coin) {
            if (Contains(pickups, at)) return LayoutResult<LevelSolver>::Fail(where + " shares its cell with a pick-up");
            pickups.push_back(at);
            (kind == FilledObjType::Star ? solver.m_Start.stars : solver.m_Start.coins).push_back(at);
            continue;
        }
        if (Contains(filled, at)) return LayoutResult<LevelSolver>::Fail(where + " shares its cell with another piece");
        filled.push_back(at);
        if (kind == FilledObjType::Door) {
            solver.m_Doors.push_back(at);
            solver.m_Start.doorRecorded.push_back(true);
        } else if (IsFixedKind(kind)) {
            solver.m_Fixed.push_back(at);
            solver.m_FixedKinds.push_back(kind);
        } else if (IsMoverKind(kind)) {
            SolverPiece piece{kind, at};
            if (kind == FilledObjType::LimitedMovableBoard) {
                const auto* lc = dynamic_cast<const LimitedMovableBoardConfig*>(config.get());
                if (!lc) return LayoutResult<LevelSolver>::Fail(where + " has no track");
                TrackRecord track = TrackOf(*lc, size);
                if (!track.start || !track.end)
                    return LayoutResult<LevelSolver>::Fail(where + " has a track end outside the board");
                if (track.dir == BoardDir::None)
                    return LayoutResult<LevelSolver>::Fail(where + " has a track that is neither a row nor a column");
                if (!OnTrack(at, track)) return LayoutResult<LevelSolver>::Fail(where + " does not stand on its track");
                piece.track = static_cast<int>(solver.m_Tracks.size());
                solver.m_Tracks.push_back(track);
            }
            if (kind == FilledObjType::Player) ++heroes;
            solver.m_Start.movers.push_back(piece);
        }
    }
    for (CellPos p : pickups)
        if (Contains(filled, p)) return LayoutResult<LevelSolver>::Fail("a pick-up at " + CellText(p) + " lies under a piece");
    if (heroes == 0) return LayoutResult<LevelSolver>::Fail("the layout has no hero");
    if (layout.mode == LevelMode::Escape && solver.m_Doors.empty())
        return LayoutResult<LevelSolver>::Fail("an Escape level without a door");
    if (layout.mode == LevelMode::Collect && solver.m_Start.coins.empty())
        return LayoutResult<LevelSolver>::Fail("a Collect level without coins");
    if (solver.m_Start.movers.size() > 250) return LayoutResult<LevelSolver>::Fail("too many loose pieces");
    return LayoutResult<LevelSolver>::Ok(std::move(solver));
}

bool LevelSolver::IsDoor(CellPos p, int* index) const {
    for (size_t i = 0; i < m_Doors.size(); ++i)
        if (m_Doors[i] == p) {
            if (index) *index = static_cast<int>(i);
            return true;
        }
    return false;
}

SolverState LevelSolver::Slide(const SolverState& state, GridDir dir) const {
    SolverState next = state;
    next.dir = dir;
    if (state.passed) return next;
    GravityBoard board(m_Size);
    for (CellPos p : m_Fixed) board.Place(p, FilledObjType::StaticBoard, dir);
    for (size_t i = 0; i < m_Doors.size(); ++i)
        if (state.doorRecorded[i]) board.Place(m_Doors[i], FilledObjType::Door, dir);
    std::vector<int> moverAt(static_cast<size_t>(m_Size) * m_Size, -1);
    for (size_t i = 0; i < state.movers.size(); ++i) {
        const SolverPiece& m = state.movers[i];
        if (!m.alive) continue;
        board.Place(m.at, m.kind, dir, m.track >= 0 ? &m_Tracks[m.track] : nullptr);
        moverAt[static_cast<size_t>(m.at.row) * m_Size + m.at.col] = static_cast<int>(i);
    }
    const int coinsBefore = next.coinsCollected;
    for (const GravityMove& move : GravityPass(board, dir)) {
        if (move.from == move.to) continue;
        const int index = moverAt[static_cast<size_t>(move.from.row) * m_Size + move.from.col];
        if (index < 0) continue;
        SolverPiece& piece = next.movers[index];
        const bool hero = piece.kind == FilledObjType::Player;
        const bool tracked = piece.kind == FilledObjType::LimitedMovableBoard;
        bool swallowed = false;
        CellPos end = move.to;
        for (CellPos c : CellsCrossed(move.from, move.to)) {
            if (IsDoor(c)) {
                swallowed = true;
                // A hero or loose block stops in the door's cell; a track block runs its slide out.
                if (!tracked) {
                    end = c;
                    break;
                }
                continue;
            }
            if (auto it = std::find(next.stars.begin(), next.stars.end(), c); it != next.stars.end()) {
                next.stars.erase(it);
                if (hero) ++next.starsCollected;
            }
            if (hero)
                if (auto it = std::find(next.coins.begin(), next.coins.end(), c); it != next.coins.end()) {
                    next.coins.erase(it);
                    ++next.coinsCollected;
                }
        }
        piece.at = end;
        if (swallowed) {
            piece.alive = false;
            // The swallowed piece clears the cell it ended in; when that is the door's, the door's record
            // goes with it.
            int endDoor = -1;
            if (IsDoor(end, &endDoor)) next.doorRecorded[endDoor] = false;
            if (hero) next.passed = true;
        }
    }
    if (m_Mode == LevelMode::Collect && next.coinsCollected > coinsBefore && next.coinsCollected >= m_MaxCoinCount)
        next.passed = true;
    return next;
}

SolverState LevelSolver::Step(const SolverState& state, TurnMove move) const {
    GridDir dir = move == TurnMove::Half ? GridDirAfterFlip(state.dir)
                                         : GridDirAfterRotate(state.dir, move == TurnMove::Clockwise);
    return Slide(state, dir);
}

SolverState LevelSolver::Settle(const SolverState& state) const { return Slide(state, state.dir); }

std::vector<SolverState> LevelSolver::Replay(const std::vector<TurnMove>& moves) const {
    std::vector<SolverState> boards;
    SolverState state = m_Start;
    for (TurnMove m : moves) {
        state = Step(state, m);
        boards.push_back(state);
    }
    return boards;
}

std::string LevelSolver::KeyOf(const SolverState& state) const {
    std::string key;
    key.reserve(2 + state.movers.size() + 4);
    key.push_back(static_cast<char>(state.dir));
    uint8_t doors = 0;
    for (size_t i = 0; i < state.doorRecorded.size() && i < 8; ++i)
        if (state.doorRecorded[i]) doors |= uint8_t(1u << i);
    key.push_back(static_cast<char>(doors));
    if (m_Mode == LevelMode::Collect) {
        for (CellPos c : m_Start.coins) key.push_back(Contains(state.coins, c) ? 1 : 0);
    }
    // Heroes, loose blocks and police blocks of one kind are interchangeable: list their cells sorted.
    const size_t start = key.size();
    for (const SolverPiece& m : state.movers)
        key.push_back(static_cast<char>(m.alive ? uint8_t(m.at.row * m_Size + m.at.col) : GONE));
    size_t i = 0;
    while (i < state.movers.size()) {
        size_t j = i + 1;
        if (state.movers[i].track < 0)
            while (j < state.movers.size() && state.movers[j].kind == state.movers[i].kind && state.movers[j].track < 0)
                ++j;
        std::sort(key.begin() + static_cast<long>(start + i), key.begin() + static_cast<long>(start + j),
                  [](char a, char b) { return uint8_t(a) < uint8_t(b); });
        i = j;
    }
    return key;
}

SolverState LevelSolver::FromKey(const std::string& key) const {
    SolverState s = m_Start;
    size_t at = 0;
    s.dir = static_cast<GridDir>(key[at++]);
    const uint8_t doors = static_cast<uint8_t>(key[at++]);
    for (size_t i = 0; i < s.doorRecorded.size() && i < 8; ++i) s.doorRecorded[i] = (doors >> i) & 1u;
    if (m_Mode == LevelMode::Collect) {
        s.coins.clear();
        for (CellPos c : m_Start.coins)
            if (key[at++]) s.coins.push_back(c);
        s.coinsCollected = static_cast<int>(m_Start.coins.size() - s.coins.size());
    }
    for (SolverPiece& m : s.movers) {
        const uint8_t v = static_cast<uint8_t>(key[at++]);
        m.alive = v != GONE;
        if (m.alive) m.at = {v / m_Size, v % m_Size};
    }
    return s;
}

SolveReport LevelSolver::Solve(size_t maxStates) const {
    // Pieces of one kind must sit side by side for the key's sorting; the start keeps layout order, so
    // group them here once.
    LevelSolver grouped = *this;
    std::stable_sort(grouped.m_Start.movers.begin(), grouped.m_Start.movers.end(),
                     [](const SolverPiece& a, const SolverPiece& b) {
                         auto rank = [](const SolverPiece& p) { return p.track >= 0 ? 100 + p.track : int(p.kind); };
                         return rank(a) < rank(b);
                     });

    constexpr int INF = std::numeric_limits<int>::max();
    constexpr int PASSED = -2;
    std::vector<std::string> keys;
    std::unordered_map<std::string, int> index;
    std::vector<int> dist, parent;
    std::vector<TurnMove> parentMove;
    std::vector<std::array<int, 3>> edges;
    std::vector<char> done;
    SolveReport report;

    auto add = [&](std::string key) -> int {
        auto [it, fresh] = index.try_emplace(key, static_cast<int>(keys.size()));
        if (fresh) {
            keys.push_back(std::move(key));
            dist.push_back(INF);
            parent.push_back(-1);
            parentMove.push_back(TurnMove::Clockwise);
            edges.push_back({-1, -1, -1});
            done.push_back(0);
        }
        return it->second;
    };

    const SolverState start = grouped.m_Start;
    add(grouped.KeyOf(start));
    dist[0] = 0;
    std::deque<int> queue{0};
    int bestGoal = INF, goalParent = -1;
    TurnMove goalMove = TurnMove::Clockwise;
    constexpr TurnMove MOVES[] = {TurnMove::Half, TurnMove::Clockwise, TurnMove::CounterClockwise};
    while (!queue.empty()) {
        const int u = queue.front();
        queue.pop_front();
        if (done[u]) continue;
        done[u] = 1;
        const SolverState state = u == 0 ? start : grouped.FromKey(keys[u]);
        for (int k = 0; k < 3; ++k) {
            const TurnMove move = MOVES[k];
            const int cost = move == TurnMove::Half ? 0 : 1;
            const SolverState next = grouped.Step(state, move);
            const int d = dist[u] + cost;
            if (next.passed) {
                edges[u][k] = PASSED;
                if (d < bestGoal) {
                    bestGoal = d;
                    goalParent = u;
                    goalMove = move;
                }
                continue;
            }
            std::string key = grouped.KeyOf(next);
            int v;
            if (auto it = index.find(key); it != index.end()) {
                v = it->second;
            } else if (keys.size() >= maxStates) {
                report.boundReached = true;
                continue;
            } else {
                v = add(std::move(key));
            }
            edges[u][k] = v;
            if (d < dist[v]) {
                dist[v] = d;
                parent[v] = u;
                parentMove[v] = move;
                if (cost == 0)
                    queue.push_front(v);
                else
                    queue.push_back(v);
            }
        }
    }

    report.reachable = keys.size();
    if (bestGoal != INF) {
        report.solvable = true;
        report.optimum = bestGoal;
        std::vector<TurnMove> path{goalMove};
        for (int v = goalParent; v > 0; v = parent[v]) path.push_back(parentMove[v]);
        std::reverse(path.begin(), path.end());
        report.solution = std::move(path);
    }

    // Dead boards: those from which no chain of moves reaches a pass.
    std::vector<std::vector<int>> into(keys.size());
    std::vector<char> live(keys.size(), 0);
    std::vector<int> stack;
    for (size_t u = 0; u < keys.size(); ++u)
        for (int v : edges[u]) {
            if (v == PASSED) {
                if (!live[u]) stack.push_back(static_cast<int>(u));
                live[u] = 1;
            } else if (v >= 0) {
                into[v].push_back(static_cast<int>(u));
            }
        }
    while (!stack.empty()) {
        int v = stack.back();
        stack.pop_back();
        for (int u : into[v])
            if (!live[u]) {
                live[u] = 1;
                stack.push_back(u);
            }
    }
    report.dead = static_cast<size_t>(std::count(live.begin(), live.end(), 0));
    return report;
}

std::string LevelSolver::LayoutOf(const SolverState& state) const {
    FilledObjConfigList list;
    auto add = [&list](FilledObjType kind, CellPos p) { list.push_back(std::make_shared<FilledObjConfig>(kind, p.row, p.col)); };
    for (const SolverPiece& m : state.movers)
        if (m.alive && m.kind == FilledObjType::Player) add(m.kind, m.at);
    for (CellPos d : m_Doors) add(FilledObjType::Door, d);
    for (size_t i = 0; i < m_Fixed.size(); ++i) add(m_FixedKinds[i], m_Fixed[i]);
    for (const SolverPiece& m : state.movers) {
        if (!m.alive || m.kind == FilledObjType::Player) continue;
        if (m.track >= 0) {
            const TrackRecord& t = m_Tracks[m.track];
            list.push_back(std::make_shared<LimitedMovableBoardConfig>(FilledObjType::LimitedMovableBoard, m.at.row,
                                                                       m.at.col, t.start->row, t.start->col,
                                                                       t.end->row, t.end->col));
        } else {
            add(m.kind, m.at);
        }
    }
    for (CellPos c : state.coins) add(FilledObjType::Coin, c);
    for (CellPos s : state.stars) add(FilledObjType::Star, s);
    return LayoutString(list);
}
