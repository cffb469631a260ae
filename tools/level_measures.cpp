#include "tools/level_measures.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <unordered_map>

namespace {

// The parts of a settled board that decide what later turns do: direction, doors, where every piece
// stands, and the coins left (a Collect level's pass). Stars never change the outcome.
std::string PlayKey(const BoardPosition& s) {
    std::string key;
    key.reserve(4 + 2 * s.pieces.size() + 2 * s.coins.size());
    key.push_back(static_cast<char>(s.dir));
    key.push_back(s.passed ? 1 : 0);
    for (bool d : s.doorRecorded) key.push_back(d ? 1 : 0);
    for (const RulesPiece& m : s.pieces) {
        key.push_back(static_cast<char>(m.alive ? m.at.row : -1));
        key.push_back(static_cast<char>(m.alive ? m.at.col : -1));
    }
    key.push_back('/');
    for (CellPos c : s.coins) {
        key.push_back(static_cast<char>(c.row));
        key.push_back(static_cast<char>(c.col));
    }
    return key;
}

// The boards a player meets, each turned out only once however many games pass through it.
class PlayGraph {
public:
    explicit PlayGraph(const LevelSolver& level) : m_Level(level) { Add(level.start()); }

    bool Passed(int node) const { return m_Nodes[node].passed; }

    int Next(int node, TurnMove move) {
        const int k = static_cast<int>(move);
        if (m_Nodes[node].next[k] < 0) {
            const int to = Add(m_Level.Step(m_Nodes[node].state, move));
            m_Nodes[node].next[k] = to;
        }
        return m_Nodes[node].next[k];
    }

private:
    struct Node {
        BoardPosition state;
        bool passed = false;
        std::array<int, 3> next{-1, -1, -1};
    };

    int Add(const BoardPosition& state) {
        auto [it, fresh] = m_Index.try_emplace(PlayKey(state), static_cast<int>(m_Nodes.size()));
        if (fresh) m_Nodes.push_back({state, state.passed});
        return it->second;
    }

    const LevelSolver& m_Level;
    std::vector<Node> m_Nodes;
    std::unordered_map<std::string, int> m_Index;
};

}  // namespace

const std::vector<std::vector<TurnMove>>& OneWayPatterns() {
    static const std::vector<std::vector<TurnMove>> patterns = {
        {TurnMove::Clockwise},
        {TurnMove::CounterClockwise},
        {TurnMove::Clockwise, TurnMove::Half},
        {TurnMove::CounterClockwise, TurnMove::Half},
    };
    return patterns;
}

bool PassesByRepeating(const LevelSolver& level, const std::vector<TurnMove>& pattern, int budget) {
    if (pattern.empty()) return false;
    BoardPosition state = level.start();
    int spent = 0;
    // A pattern made of half turns alone would never spend the budget; four rounds cover every direction.
    const bool free = std::all_of(pattern.begin(), pattern.end(), [](TurnMove m) { return m == TurnMove::Half; });
    for (int round = 0; free ? round < 4 : true; ++round) {
        for (TurnMove m : pattern) {
            if (m != TurnMove::Half) {
                if (spent == budget) return false;
                ++spent;
            }
            state = level.Step(state, m);
            if (state.passed) return true;
        }
    }
    return false;
}

std::vector<std::string> OneWayPasses(const LevelSolver& level, int budget) {
    std::vector<std::string> passes;
    for (const auto& pattern : OneWayPatterns())
        if (PassesByRepeating(level, pattern, budget)) passes.push_back(MovesText(pattern));
    return passes;
}

RandomPlay PlayAtRandom(const LevelSolver& level, int budget, int games, uint64_t seed) {
    PlayGraph graph(level);
    std::mt19937_64 rng(seed);
    RandomPlay play;
    for (int g = 0; g < games; ++g) {
        int node = 0;
        int spent = 0;
        while (spent < budget && !graph.Passed(node)) {
            // Twenty equal chances: two a half turn (one in ten), nine each way.
            const uint64_t draw = rng() % 20;
            const TurnMove move = draw < 2    ? TurnMove::Half
                                  : draw < 11 ? TurnMove::Clockwise
                                              : TurnMove::CounterClockwise;
            if (move != TurnMove::Half) ++spent;
            node = graph.Next(node, move);
        }
        ++play.games;
        if (graph.Passed(node)) ++play.passes;
    }
    return play;
}

std::vector<std::string> ChapterRiseProblems(int chapter, const std::vector<ChapterEntry>& levels) {
    std::vector<std::string> problems;
    if (levels.empty()) return problems;
    auto percent = [](double rate) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f %%", rate * 100);
        return std::string(text);
    };
    auto name = [](const ChapterEntry& e) { return "level " + std::to_string(e.level); };
    const ChapterEntry& first = levels.front();
    const ChapterEntry& last = levels.back();
    for (const ChapterEntry& e : levels) {
        if (e.randomRate > first.randomRate)
            problems.push_back(name(e) + " passes at random more often (" + percent(e.randomRate) +
                               ") than the chapter's first level (" + percent(first.randomRate) + ")");
        if (&e != &last && e.optimum > last.optimum)
            problems.push_back(name(e) + " has a higher optimum (" + std::to_string(e.optimum) +
                               ") than the chapter's last level (" + std::to_string(last.optimum) + ")");
        if (&e != &last && e.randomRate < last.randomRate)
            problems.push_back(name(e) + " passes at random less often (" + percent(e.randomRate) +
                               ") than the chapter's last level (" + percent(last.randomRate) + ")");
        if (chapter >= FIRST_CHAPTER_HELD_TO_RATE && e.randomRate > MAX_RANDOM_RATE_LATER)
            problems.push_back(name(e) + " passes at random " + percent(e.randomRate) + " of the time, more than " +
                               percent(MAX_RANDOM_RATE_LATER));
    }
    return problems;
}

std::string SolutionShape(const std::vector<TurnMove>& moves) {
    std::vector<TurnMove> shape = moves;
    const auto firstQuarter =
        std::find_if(shape.begin(), shape.end(), [](TurnMove m) { return m != TurnMove::Half; });
    if (firstQuarter != shape.end() && *firstQuarter == TurnMove::CounterClockwise)
        for (TurnMove& m : shape)
            if (m != TurnMove::Half)
                m = m == TurnMove::Clockwise ? TurnMove::CounterClockwise : TurnMove::Clockwise;
    return MovesText(shape);
}
