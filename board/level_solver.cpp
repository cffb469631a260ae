/*
 * Searches the boards a level can reach. FromLayout checks a layout and builds the solver's start;
 * Solve runs a 0-1 search from it in which only quarter turns cost, keeps the edges it finds, and
 * then walks them backwards to count the boards that can no longer be won. Replay turns a list of
 * moves, such as the solution Solve reports, into boards, and LayoutOf writes a board back as
 * layout text.
 */
#include "board/level_solver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <limits>
#include <utility>

#include "board/layout_check.h"
#include "board/packed_level.h"
#include "frame/enum_names.h"

LayoutResult<LevelSolver> LevelSolver::FromLayout(const LevelLayout& layout, int size) {
    if (std::string why = LayoutCheck::Check(layout.filledObjs, layout.mode, size, LayoutNeed::Searchable);
        !why.empty())
        return LayoutResult<LevelSolver>::Fail(why);
    LevelSolver solver;
    solver.m_Size = size;
    solver.m_Mode = layout.mode;
    solver.m_MaxCoinCount = layout.maxCoinCount;
    for (const FilledObjConfigPtr& config : layout.filledObjs) {
        if (!config) continue;
        const CellPos at{config->row, config->col};
        if (RoleOf(config->type) == PieceRole::Door) {
            solver.m_Doors.push_back(at);
        } else if (IsFixedKind(config->type)) {
            // The two lists grow together, so index i in both is the same block; LayoutOf relies
            // on it.
            solver.m_Fixed.push_back(at);
            solver.m_FixedKinds.push_back(config->type);
        }
    }
    solver.m_Start = PositionFromLayout(layout, size);
    return LayoutResult<LevelSolver>::Ok(std::move(solver));
}

// Entry i is the board after move i + 1. The start is not included, so no moves give an empty
// list.
std::vector<BoardPosition> LevelSolver::Replay(const std::vector<TurnMove>& moves) const {
    std::vector<BoardPosition> boards;
    BoardPosition state = m_Start;
    for (TurnMove m : moves) {
        state = Step(state, m);
        boards.push_back(state);
    }
    return boards;
}

SolveReport LevelSolver::Solve(size_t maxStates, SolveStep step) const {
    const PackedLevel keys(m_Start, m_Mode);
    const BoardPosition& start = keys.start();
    const bool packed = step == SolveStep::Packed && keys.packed();

    constexpr int INF = std::numeric_limits<int>::max();
    // In `edges`, -2 is a move that passes, -1 one that led to no stored board, and 0 or more the
    // id of the board it leads to.
    constexpr int PASSED = -2;
    PackedKeyTable table(keys.bytes());
    std::vector<int> dist, parent;
    std::vector<TurnMove> parentMove;
    std::vector<std::array<int, 3>> edges;
    std::vector<char> done;
    SolveReport report;
    std::vector<uint8_t> key(keys.bytes()), from(keys.bytes());

    // Gives the id of a board, or a negative number when the table is full. The arrays grow by one
    // for each fresh key, so they stay in step with the table's ids, which index them.
    auto add = [&](const uint8_t* k) -> int {
        bool fresh = false;
        const int id = table.Find(k, maxStates, fresh);
        if (fresh) {
            dist.push_back(INF);
            parent.push_back(-1);
            parentMove.push_back(TurnMove::Clockwise);
            edges.push_back({-1, -1, -1});
            done.push_back(0);
        }
        return id;
    };

    keys.Write(start, key.data());
    add(key.data());
    dist[0] = 0;
    std::deque<int> queue{0};
    int bestGoal = INF, goalParent = -1;
    TurnMove goalMove = TurnMove::Clockwise;
    constexpr TurnMove MOVES[] = {TurnMove::Half, TurnMove::Clockwise, TurnMove::CounterClockwise};
    BoardPosition state = start, next = start;
    while (!queue.empty()) {
        const int u = queue.front();
        queue.pop_front();
        // A board can be queued more than once as its distance drops; the first time it comes out
        // the distance is final.
        if (done[u]) continue;
        done[u] = 1;
        // The table's storage moves as it grows: the board is copied out before its moves are played.
        std::memcpy(from.data(), table.Key(u), keys.bytes());
        if (!packed) keys.Read(from.data(), state);
        for (int k = 0; k < 3; ++k) {
            const TurnMove move = MOVES[k];
            const int cost = move == TurnMove::Half ? 0 : 1;
            bool passes;
            if (packed) {
                passes = keys.Step(from.data(), move, key.data());
            } else {
                ApplyInto(state, move, next);
                passes = next.passed;
                if (!passes) keys.Write(next, key.data());
            }
            const int d = dist[u] + cost;
            if (passes) {
                edges[u][k] = PASSED;
                // The search goes on after a pass, since the dead count needs the edges of every
                // stored board. Passed boards are not added to the table, so `reachable` leaves
                // them out.
                if (d < bestGoal) {
                    bestGoal = d;
                    goalParent = u;
                    goalMove = move;
                }
                continue;
            }
            const int v = add(key.data());
            // The edge stays -1, so after this the dead count can include boards whose way to a
            // pass was cut off.
            if (v < 0) {
                report.boundReached = true;
                continue;
            }
            edges[u][k] = v;
            if (d < dist[v]) {
                dist[v] = d;
                parent[v] = u;
                parentMove[v] = move;
                // A board reached by a half turn is as near as the current one and goes to the
                // front, which keeps the queue in order of distance.
                if (cost == 0)
                    queue.push_front(v);
                else
                    queue.push_back(v);
            }
        }
    }

    const size_t count = table.size();
    report.reachable = count;
    if (bestGoal != INF) {
        report.solvable = true;
        report.optimum = bestGoal;
        // Built from the last move back to the start, which is id 0 and ends the loop, and then
        // reversed. With goalParent 5, parent[5] = 2 and parent[2] = 0 it collects goalMove,
        // parentMove[5] and parentMove[2].
        std::vector<TurnMove> path{goalMove};
        for (int v = goalParent; v > 0; v = parent[v]) path.push_back(parentMove[v]);
        std::reverse(path.begin(), path.end());
        report.solution = std::move(path);
    }

    // Dead boards: those from which no chain of moves reaches a pass. The edges are walked backwards
    // from the boards one move before a pass, over the incoming edges laid out in one array.
    std::vector<int> firstInto(count + 1, 0);
    // Counts are stored one slot up, so that the running sum makes firstInto[v] to firstInto[v +
    // 1] the range of edges into v: counts 2, 0, 1 become 0, 2, 2, 3.
    for (size_t u = 0; u < count; ++u)
        for (int v : edges[u])
            if (v >= 0) ++firstInto[static_cast<size_t>(v) + 1];
    for (size_t v = 0; v < count; ++v) firstInto[v + 1] += firstInto[v];
    std::vector<int> into(static_cast<size_t>(firstInto[count]));
    // `fill` is the next free place for each board; it moves on as edges are placed, while
    // firstInto stays whole for the walk below.
    std::vector<int> fill(firstInto.begin(), firstInto.end() - 1);
    std::vector<char> live(count, 0);
    std::vector<int> stack;
    for (size_t u = 0; u < count; ++u)
        for (int v : edges[u]) {
            if (v == PASSED) {
                // Several moves may pass from one board; testing `live` first stacks it once.
                if (!live[u]) stack.push_back(static_cast<int>(u));
                live[u] = 1;
            } else if (v >= 0) {
                into[static_cast<size_t>(fill[static_cast<size_t>(v)]++)] = static_cast<int>(u);
            }
        }
    while (!stack.empty()) {
        const int v = stack.back();
        stack.pop_back();
        for (int i = firstInto[static_cast<size_t>(v)]; i < firstInto[static_cast<size_t>(v) + 1]; ++i) {
            const int u = into[static_cast<size_t>(i)];
            if (!live[u]) {
                live[u] = 1;
                stack.push_back(u);
            }
        }
    }
    report.dead = static_cast<size_t>(std::count(live.begin(), live.end(), 0));
    return report;
}

std::string LevelSolver::LayoutOf(const BoardPosition& state) const {
    FilledObjConfigList list;
    auto add = [&list](FilledObjType kind, CellPos p) {
        list.push_back(std::make_shared<FilledObjConfig>(kind, p.row, p.col));
    };
    for (const RulesPiece& m : state.pieces)
        if (m.alive && RoleOf(m.kind) == PieceRole::Hero) add(m.kind, m.at);
    for (CellPos d : m_Doors) add(FilledObjType::Door, d);
    for (size_t i = 0; i < m_Fixed.size(); ++i) add(m_FixedKinds[i], m_Fixed[i]);
    for (const RulesPiece& m : state.pieces) {
        if (!m.alive || RoleOf(m.kind) == PieceRole::Hero) continue;
        // The piece holds only the index of its track, so the ends come from this solver's own
        // start; the board must belong to the same level.
        if (m.track >= 0) {
            const TrackRecord& t = m_Start.furniture->tracks[m.track];
            list.push_back(std::make_shared<LimitedMovableBoardConfig>(FilledObjType::LimitedMovableBoard, m.at.row,
                                                                       m.at.col, t.start->row, t.start->col, t.end->row,
                                                                       t.end->col));
        } else {
            add(m.kind, m.at);
        }
    }
    for (CellPos c : state.coins) add(FilledObjType::Coin, c);
    for (CellPos s : state.stars) add(FilledObjType::Star, s);
    return LayoutString(list);
}
