#include "board/hint_search.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int64_t INF = std::numeric_limits<int64_t>::max();
// A quarter turn outweighs any number of free half turns; every move adds one so that a way that
// circles costs more than the same way without the circle.
constexpr int64_t QUARTER = int64_t(1) << 32;
constexpr TurnMove MOVES[3] = {TurnMove::Clockwise, TurnMove::CounterClockwise, TurnMove::Half};

int64_t MoveCost(int k) { return (MOVES[k] == TurnMove::Half ? 0 : QUARTER) + 1; }

// Slots for the biggest shipped levels up front: growing the table mid-search would cost one slice the
// time of rehashing every board seen so far.
constexpr size_t INITIAL_SLOTS = size_t(1) << 16;

}  // namespace

std::string HintText(HintKind hint) {
    switch (hint) {
        case HintKind::Clockwise:
            return "hint L";
        case HintKind::CounterClockwise:
            return "hint R";
        case HintKind::Half:
            return "hint F";
        case HintKind::Stuck:
            return "hint stuck";
        case HintKind::Pending:
        case HintKind::None:
            break;
    }
    return "hint none";
}

HintKind HintOfMove(TurnMove move) {
    switch (move) {
        case TurnMove::Clockwise:
            return HintKind::Clockwise;
        case TurnMove::CounterClockwise:
            return HintKind::CounterClockwise;
        case TurnMove::Half:
            return HintKind::Half;
    }
    return HintKind::None;
}

HintSearch::HintSearch(LevelSolver solver, size_t maxStates)
    : m_Solver(std::move(solver)),
      m_MaxStates(maxStates),
      m_Packed(m_Solver.start(), m_Solver.mode()),
      m_Table(m_Packed.bytes(), INITIAL_SLOTS),
      m_From(m_Packed.bytes()),
      m_To(m_Packed.bytes()) {
    m_Packed.Write(m_Packed.start(), m_To.data());
    bool fresh = false;
    m_Table.Find(m_To.data(), m_MaxStates, fresh);
    m_Edges.push_back({UNSEEN, UNSEEN, UNSEEN});
    m_Into.emplace_back();
    m_Cost.push_back(INF);
    m_Frontier.push_back(0);
}

int HintSearch::IndexOf(const BoardPosition& state) const {
    // A key on the stack: a lookup happens once per position shown and allocates nothing for any level
    // the game ships.
    uint8_t small[256];
    std::vector<uint8_t> large;
    uint8_t* key = small;
    if (m_Packed.bytes() > sizeof small) {
        large.resize(m_Packed.bytes());
        key = large.data();
    }
    if (!m_Packed.WriteLive(state, key)) return -1;
    return m_Table.Lookup(key);
}

void HintSearch::ExploreOne() {
    const int u = m_Frontier.front();
    m_Frontier.pop_front();
    // The table's storage moves as it grows: the board is copied out before its moves are played.
    std::memcpy(m_From.data(), m_Table.Key(u), m_From.size());
    const bool packed = m_Packed.packed();
    if (!packed) m_Packed.Read(m_From.data(), m_State);
    for (int k = 0; k < 3; ++k) {
        bool passes;
        if (packed) {
            passes = m_Packed.Step(m_From.data(), MOVES[k], m_To.data());
        } else {
            ApplyInto(m_State, MOVES[k], m_Next);
            passes = m_Next.passed;
            if (!passes) m_Packed.Write(m_Next, m_To.data());
        }
        if (passes) {
            m_Edges[u][k] = PASSED;
            // The boards next to the pass seed the walk back from it.
            if (MoveCost(k) < m_Cost[u]) {
                m_Cost[u] = MoveCost(k);
                m_Open.emplace(m_Cost[u], u);
            }
            continue;
        }
        bool fresh = false;
        const int v = m_Table.Find(m_To.data(), m_MaxStates, fresh);
        if (v < 0) {
            m_BoundReached = true;
            continue;
        }
        if (fresh) {
            m_Edges.push_back({UNSEEN, UNSEEN, UNSEEN});
            m_Into.emplace_back();
            m_Cost.push_back(INF);
            m_Frontier.push_back(v);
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
