#include "board/hint_search.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int64_t INF = std::numeric_limits<int64_t>::max();
// A quarter turn outweighs any number of free half turns; every move adds one so that a way that
// circles costs more than the same way without the circle.
constexpr int64_t QUARTER = int64_t(1) << 32;
constexpr TurnMove MOVES[3] = {TurnMove::Clockwise, TurnMove::CounterClockwise, TurnMove::Half};

int64_t MoveCost(int k) { return (MOVES[k] == TurnMove::Half ? 0 : QUARTER) + 1; }

constexpr uint8_t GONE = 0xFF;
constexpr size_t INITIAL_BOARDS = size_t(1) << 17;

}  // namespace

std::string HintText(HintKind hint) {
    switch (hint) {
        case HintKind::Clockwise: return "hint L";
        case HintKind::CounterClockwise: return "hint R";
        case HintKind::Half: return "hint F";
        case HintKind::Stuck: return "hint stuck";
        case HintKind::Pending:
        case HintKind::None: break;
    }
    return "hint none";
}

HintKind HintOfMove(TurnMove move) {
    switch (move) {
        case TurnMove::Clockwise: return HintKind::Clockwise;
        case TurnMove::CounterClockwise: return HintKind::CounterClockwise;
        case TurnMove::Half: return HintKind::Half;
    }
    return HintKind::None;
}

HintSearch::HintSearch(LevelSolver solver, size_t maxStates) : m_Solver(std::move(solver)), m_MaxStates(maxStates) {
    const BoardPosition& start = m_Solver.start();
    // Room for the biggest shipped levels up front: growing the table mid-search would cost one
    // slice the time of rehashing every board seen so far.
    m_Index.reserve(INITIAL_BOARDS);
    m_Index.emplace(KeyOf(start), 0);
    m_Keys = 1;
    m_Edges.push_back({UNSEEN, UNSEEN, UNSEEN});
    m_Into.emplace_back();
    m_Cost.push_back(INF);
    m_Frontier.emplace_back(0, start);
}

std::string HintSearch::KeyOf(const BoardPosition& state) const {
    std::string key;
    key.reserve(4 + state.pieces.size() + state.doorRecorded.size());
    key.push_back(static_cast<char>(state.dir));
    for (bool d : state.doorRecorded) key.push_back(d ? 1 : 0);
    if (m_Solver.mode() == LevelMode::Collect)
        for (CellPos c : m_Solver.start().coins)
            key.push_back(std::find(state.coins.begin(), state.coins.end(), c) != state.coins.end() ? 1 : 0);
    auto cellOf = [this](const RulesPiece& m) {
        return m.alive ? static_cast<uint8_t>(m.at.row * m_Solver.size() + m.at.col) : GONE;
    };
    // Track blocks are told apart by their tracks; the other pieces only by kind, so their cells are
    // listed sorted, kind by kind.
    for (const RulesPiece& m : state.pieces)
        if (m.track >= 0) key.push_back(static_cast<char>(cellOf(m)));
    for (FilledObjType kind : {FilledObjType::Player, FilledObjType::MovableBoard, FilledObjType::Police}) {
        const size_t from = key.size();
        for (const RulesPiece& m : state.pieces)
            if (m.track < 0 && m.kind == kind) key.push_back(static_cast<char>(cellOf(m)));
        std::sort(key.begin() + static_cast<std::ptrdiff_t>(from), key.end(),
                  [](char a, char b) { return uint8_t(a) < uint8_t(b); });
    }
    return key;
}

int HintSearch::IndexOf(const BoardPosition& state) const {
    auto it = m_Index.find(KeyOf(state));
    return it == m_Index.end() ? -1 : it->second;
}

void HintSearch::ExploreOne() {
    auto [u, state] = std::move(m_Frontier.front());
    m_Frontier.pop_front();
    for (int k = 0; k < 3; ++k) {
        const BoardPosition next = m_Solver.Step(state, MOVES[k]);
        if (next.passed) {
            m_Edges[u][k] = PASSED;
            // The boards next to the pass seed the walk back from it.
            if (MoveCost(k) < m_Cost[u]) {
                m_Cost[u] = MoveCost(k);
                m_Open.emplace(m_Cost[u], u);
            }
            continue;
        }
        std::string key = KeyOf(next);
        int v;
        if (auto it = m_Index.find(key); it != m_Index.end()) {
            v = it->second;
        } else if (m_Keys >= m_MaxStates) {
            m_BoundReached = true;
            continue;
        } else {
            v = static_cast<int>(m_Keys++);
            m_Index.emplace(std::move(key), v);
            m_Edges.push_back({UNSEEN, UNSEEN, UNSEEN});
            m_Into.emplace_back();
            m_Cost.push_back(INF);
            m_Frontier.emplace_back(v, next);
        }
        m_Edges[u][k] = v;
        // Kept as the walk goes, so that the walk back needs no pass of its own over every board.
        m_Into[v].push_back(u * 3 + k);
    }
}

void HintSearch::SettleOne() {
    const auto [cost, v] = m_Open.top();
    m_Open.pop();
    if (cost != m_Cost[v]) return;
    for (int edge : m_Into[v]) {
        const int u = edge / 3;
        const int64_t via = MoveCost(edge % 3) + cost;
        if (via < m_Cost[u]) {
            m_Cost[u] = via;
            m_Open.emplace(via, u);
        }
    }
}

bool HintSearch::Advance(size_t budget) {
    // A board costs three moves of the rules to explore and far less to settle.
    constexpr size_t SETTLES_PER_BOARD = 8;
    while (budget > 0 && m_Phase != Phase::Done) {
        if (m_Phase == Phase::Explore) {
            if (m_Frontier.empty())
                m_Phase = Phase::Distance;
            else
                ExploreOne();
            --budget;
            continue;
        }
        for (size_t i = 0; i < SETTLES_PER_BOARD && !m_Open.empty(); ++i) SettleOne();
        --budget;
        if (m_Open.empty()) {
            m_Into.clear();
            m_Into.shrink_to_fit();
            m_Phase = Phase::Done;
        }
    }
    return ready();
}

void HintSearch::Finish() {
    while (!Advance(std::numeric_limits<size_t>::max())) {
    }
}

int64_t HintSearch::CostVia(int u, int k) const {
    const int v = m_Edges[u][k];
    if (v == PASSED) return MoveCost(k);
    if (v < 0 || m_Cost[v] == INF) return INF;
    return MoveCost(k) + m_Cost[v];
}

HintKind HintSearch::HintFor(const BoardPosition& state) const {
    if (state.passed) return HintKind::None;
    if (!ready()) return HintKind::Pending;
    const int u = IndexOf(state);
    if (u < 0) return HintKind::None;
    if (m_Cost[u] == INF) return m_BoundReached ? HintKind::None : HintKind::Stuck;
    for (int k = 0; k < 3; ++k)
        if (CostVia(u, k) == m_Cost[u]) return HintOfMove(MOVES[k]);
    return HintKind::None;
}

int HintSearch::QuarterTurnsLeft(const BoardPosition& state) const {
    if (state.passed) return 0;
    const int u = ready() ? IndexOf(state) : -1;
    if (u < 0 || m_Cost[u] == INF) return -1;
    return static_cast<int>(m_Cost[u] / QUARTER);
}

size_t HintSearch::deadCount() const {
    if (!ready()) return 0;
    return static_cast<size_t>(std::count(m_Cost.begin(), m_Cost.end(), INF));
}
