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

LayoutResult<LevelSolver> LevelSolver::FromLayout(const LevelLayout& layout, int size) {
    LevelSolver solver;
    solver.m_Size = size;
    solver.m_Mode = layout.mode;
    solver.m_MaxCoinCount = layout.maxCoinCount;
    auto inside = [size](CellPos p) { return p.row >= 0 && p.col >= 0 && p.row < size && p.col < size; };
    std::vector<CellPos> filled;
    std::vector<CellPos> pickups;
    int heroes = 0, movers = 0;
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
            continue;
        }
        if (Contains(filled, at)) return LayoutResult<LevelSolver>::Fail(where + " shares its cell with another piece");
        filled.push_back(at);
        if (kind == FilledObjType::Door) {
            solver.m_Doors.push_back(at);
        } else if (IsFixedKind(kind)) {
            solver.m_Fixed.push_back(at);
            solver.m_FixedKinds.push_back(kind);
        } else if (IsMoverKind(kind)) {
            ++movers;
            if (kind == FilledObjType::LimitedMovableBoard) {
                const auto* lc = dynamic_cast<const LimitedMovableBoardConfig*>(config.get());
                if (!lc) return LayoutResult<LevelSolver>::Fail(where + " has no track");
                TrackRecord track = TrackOf(*lc, size);
                if (!track.start || !track.end)
                    return LayoutResult<LevelSolver>::Fail(where + " has a track end outside the board");
                if (track.dir == BoardDir::None)
                    return LayoutResult<LevelSolver>::Fail(where + " has a track that is neither a row nor a column");
                if (!OnTrack(at, track)) return LayoutResult<LevelSolver>::Fail(where + " does not stand on its track");
            }
            if (kind == FilledObjType::Player) ++heroes;
        }
    }
    for (CellPos p : pickups)
        if (Contains(filled, p)) return LayoutResult<LevelSolver>::Fail("a pick-up at " + CellText(p) + " lies under a piece");
    if (heroes == 0) return LayoutResult<LevelSolver>::Fail("the layout has no hero");
    if (layout.mode == LevelMode::Escape && solver.m_Doors.empty())
        return LayoutResult<LevelSolver>::Fail("an Escape level without a door");
    solver.m_Start = PositionFromLayout(layout, size);
    if (layout.mode == LevelMode::Collect && solver.m_Start.coins.empty())
        return LayoutResult<LevelSolver>::Fail("a Collect level without coins");
    if (movers > 250) return LayoutResult<LevelSolver>::Fail("too many loose pieces");
    return LayoutResult<LevelSolver>::Ok(std::move(solver));
}

std::vector<BoardPosition> LevelSolver::Replay(const std::vector<TurnMove>& moves) const {
    std::vector<BoardPosition> boards;
    BoardPosition state = m_Start;
    for (TurnMove m : moves) {
        state = Step(state, m);
        boards.push_back(state);
    }
    return boards;
}

std::string LevelSolver::KeyOf(const BoardPosition& state) const {
    std::string key;
    key.reserve(2 + state.pieces.size() + 4);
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
    for (const RulesPiece& m : state.pieces)
        key.push_back(static_cast<char>(m.alive ? uint8_t(m.at.row * m_Size + m.at.col) : GONE));
    size_t i = 0;
    while (i < state.pieces.size()) {
        size_t j = i + 1;
        if (state.pieces[i].track < 0)
            while (j < state.pieces.size() && state.pieces[j].kind == state.pieces[i].kind && state.pieces[j].track < 0)
                ++j;
        std::sort(key.begin() + static_cast<long>(start + i), key.begin() + static_cast<long>(start + j),
                  [](char a, char b) { return uint8_t(a) < uint8_t(b); });
        i = j;
    }
    return key;
}

BoardPosition LevelSolver::FromKey(const std::string& key) const {
    BoardPosition s = m_Start;
    size_t at = 0;
    s.dir = static_cast<GridDir>(key[at++]);
    const uint8_t doors = static_cast<uint8_t>(key[at++]);
    for (size_t i = 0; i < s.doorRecorded.size() && i < 8; ++i) s.doorRecorded[i] = (doors >> i) & 1u;
    if (m_Mode == LevelMode::Collect) {
        s.coins.clear();
        for (CellPos c : m_Start.coins)
            if (key[at++]) s.coins.push_back(c);
        s.coinsTaken = static_cast<int>(m_Start.coins.size() - s.coins.size());
    }
    for (RulesPiece& m : s.pieces) {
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
    std::stable_sort(grouped.m_Start.pieces.begin(), grouped.m_Start.pieces.end(),
                     [](const RulesPiece& a, const RulesPiece& b) {
                         auto rank = [](const RulesPiece& p) { return p.track >= 0 ? 100 + p.track : int(p.kind); };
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

    const BoardPosition start = grouped.m_Start;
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
        const BoardPosition state = u == 0 ? start : grouped.FromKey(keys[u]);
        for (int k = 0; k < 3; ++k) {
            const TurnMove move = MOVES[k];
            const int cost = move == TurnMove::Half ? 0 : 1;
            const BoardPosition next = grouped.Step(state, move);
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

std::string LevelSolver::LayoutOf(const BoardPosition& state) const {
    FilledObjConfigList list;
    auto add = [&list](FilledObjType kind, CellPos p) { list.push_back(std::make_shared<FilledObjConfig>(kind, p.row, p.col)); };
    for (const RulesPiece& m : state.pieces)
        if (m.alive && m.kind == FilledObjType::Player) add(m.kind, m.at);
    for (CellPos d : m_Doors) add(FilledObjType::Door, d);
    for (size_t i = 0; i < m_Fixed.size(); ++i) add(m_FixedKinds[i], m_Fixed[i]);
    for (const RulesPiece& m : state.pieces) {
        if (!m.alive || m.kind == FilledObjType::Player) continue;
        if (m.track >= 0) {
            const TrackRecord& t = m_Start.furniture->tracks[m.track];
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
