/*
 * Judges a level by playing it out. MeasureLevelQuality builds a LevelSolver, solves the level,
 * then measures the spinner and greedy players, the first moves, the star and door costs and the
 * worth of each hero and block, adding a failure for each rule broken. It returns early when there
 * is no solver or no pass, because later checks compare against the optimum. The two players walk
 * a PlayGraph, which finds boards by PlayKey; RouteCosts runs its own search with the stars added
 * to that key.
 */
#include "board/level_quality.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <deque>
#include <map>
#include <random>

#include "board/star_budget.h"
#include "frame/enum_names.h"

namespace {

constexpr TurnMove QUARTERS[] = {TurnMove::Clockwise, TurnMove::CounterClockwise};
// The order carries meaning: MeasureLevelQuality reads index 2 of firstMoveOptimum as the half
// turn and 0 and 1 as the quarter turns, and PlayGreedy takes the first passing move in this
// order.
constexpr TurnMove ALL_MOVES[] = {TurnMove::Clockwise, TurnMove::CounterClockwise, TurnMove::Half};

// The parts of a settled board that decide what later turns do: direction, doors, where every piece
// stands, and the coins left (a Collect level's pass). Stars never change the outcome.
std::string PlayKey(const BoardPosition& s) {
    std::string key;
    key.reserve(4 + s.doorRecorded.size() + 2 * s.pieces.size() + 2 * s.coins.size());
    key.push_back(static_cast<char>(s.dir));
    key.push_back(s.passed ? 1 : 0);
    for (bool d : s.doorRecorded) key.push_back(d ? 1 : 0);
    for (const RulesPiece& m : s.pieces) {
        // A piece that is gone is written as -1, -1, so boards that differ only in where it went
        // share a key. Its kind is not written: the key counts on pieces keeping their places in
        // the list from turn to turn.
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

int Distance(CellPos a, CellPos b) { return std::abs(a.row - b.row) + std::abs(a.col - b.col); }

// How far the nearest hero is from its target: the nearest door, or in a Collect level the nearest
// coin left (the door once none is left).
int HeroDistance(const BoardPosition& s) {
    // The result stays INT_MAX when no hero is alive or there is no target. With a hero at 2_3 and
    // doors at 0_3 and 2_0 the distances are 2 and 3, so it gives 2.
    const BoardFurniture& f = *s.furniture;
    int best = INT_MAX;
    for (const RulesPiece& p : s.pieces) {
        if (!p.alive || p.kind != FilledObjType::Player) continue;
        const std::vector<CellPos>& targets = f.mode == LevelMode::Collect && !s.coins.empty() ? s.coins : f.doors;
        for (CellPos t : targets) best = std::min(best, Distance(p.at, t));
    }
    return best;
}

std::string CellText(CellPos p) { return std::to_string(p.row) + "_" + std::to_string(p.col); }

// Sequence text with its pass ("F L L L").
std::string Text(const std::vector<TurnMove>& moves) { return MovesText(moves); }

// The spinner's tree for one direction: every way to put at most two half turns among quarter turns
// of that direction, walked depth first; the shortest pass per count of half turns is kept.
void SpinOneWay(PlayGraph& graph, TurnMove way, int budget, std::vector<std::string>& passes) {
    std::array<std::vector<TurnMove>, 3> best;
    std::array<bool, 3> found{false, false, false};
    std::vector<TurnMove> seq;
    // The lambda cannot name itself, so it is handed in as `self`. It goes at most budget + 2
    // moves deep; with a budget of 7 there are 1 + 8 + 36 = 45 ways to place none, one or two half
    // turns among all seven quarter turns.
    auto walk = [&](auto& self, int node, int spent, int halves) -> void {
        // Tested before the budget, so a pass on the last quarter turn still counts.
        if (graph.Passed(node)) {
            const int h = halves;
            if (!found[h] || seq.size() < best[h].size()) {
                found[h] = true;
                best[h] = seq;
            }
            return;
        }
        if (spent < budget) {
            seq.push_back(way);
            self(self, graph.Next(node, way), spent + 1, halves);
            seq.pop_back();
        }
        if (halves < 2) {
            seq.push_back(TurnMove::Half);
            self(self, graph.Next(node, TurnMove::Half), spent, halves + 1);
            seq.pop_back();
        }
    };
    walk(walk, 0, 0, 0);
    for (int h = 0; h < 3; ++h)
        if (found[h]) passes.push_back(Text(best[h]));
}

// A half turn and one way, one after the other, for as long as the budget lasts.
void SpinAlternating(PlayGraph& graph, TurnMove way, bool halfFirst, int budget, std::vector<std::string>& passes) {
    std::vector<TurnMove> seq;
    int node = 0, spent = 0;
    // The loop needs no end condition: every second step is a quarter turn, so the test of `spent`
    // ends it after at most 2 * budget + 1 moves, as in F L F L F for a budget of 2.
    for (int step = 0;; ++step) {
        const bool half = (step % 2 == 0) == halfFirst;
        if (!half && spent == budget) return;
        const TurnMove m = half ? TurnMove::Half : way;
        if (!half) ++spent;
        seq.push_back(m);
        node = graph.Next(node, m);
        if (graph.Passed(node)) {
            // One to three moves are also sequences of one way with at most two half turns; they are
            // listed there.
            if (std::count(seq.begin(), seq.end(), TurnMove::Half) > 2) passes.push_back(Text(seq));
            return;
        }
    }
}

// A board seen as the player sees it after its last turn: screen row 0 at the bottom.
CellPos OnScreen(CellPos p, GridDir dir, int n) {
    // Right and Left undo each other: with n = 5, the cell 0_2 becomes 2_0 for Right, and 2_0
    // becomes 0_2 for Left. Down turns 0_2 into 4_2.
    switch (dir) {
        case GridDir::Top:
            return p;
        case GridDir::Right:
            return {n - 1 - p.col, p.row};
        case GridDir::Left:
            return {p.col, n - 1 - p.row};
        case GridDir::Down:
            return {n - 1 - p.row, n - 1 - p.col};
    }
    return p;
}

// Writes the board twice, as seen and with its columns mirrored, and returns the smaller text, so
// a board and its mirror image give the same one. With n = 5 a lone door at screen cell 0_1 gives
// "D0_1;" and "D0_3;", and "D0_1;" is returned.
std::string FinalPosition(const BoardPosition& s) {
    const int n = s.size();
    std::string text[2];
    for (int mirror = 0; mirror < 2; ++mirror) {
        std::vector<std::string> parts;
        auto put = [&](const char* what, CellPos p) {
            CellPos q = OnScreen(p, s.dir, n);
            if (mirror) q.col = n - 1 - q.col;
            parts.push_back(std::string(what) + CellText(q));
        };
        for (CellPos d : s.furniture->doors) put("D", d);
        for (const RulesPiece& p : s.pieces) {
            const PieceRole role = RoleOf(p.kind);
            const char* what = role == PieceRole::Hero         ? (p.alive ? "H" : "h")
                               : role == PieceRole::TrackBlock ? (p.alive ? "T" : "t")
                                                               : (p.alive ? "B" : "b");
            put(what, p.at);
        }
        // Sorting takes the order of the pieces out of the text, so two levels that list them
        // differently can still match.
        std::sort(parts.begin(), parts.end());
        for (const std::string& part : parts) text[mirror] += part + ";";
    }
    return std::min(text[0], text[1]);
}

// Roads through the level told apart by which stars a hero has taken: the fewest quarter turns of a
// pass with each star, and of a pass by the door. A 0-1 search over the full positions, since the
// checker's own key leaves stars out.
void RouteCosts(const LevelSolver& level, size_t maxStates, std::vector<int>& starCost, int& doorPassCost) {
    const BoardPosition& start = level.start();
    // Bit i of `taken` stands for stars[i], so this list keeps the start's order while boards lose
    // stars; the mask has room for 32.
    const std::vector<CellPos> stars = start.stars;
    starCost.assign(stars.size(), -1);
    doorPassCost = -1;
    struct Node {
        BoardPosition state;
        uint32_t taken = 0;
        int dist = INT_MAX;
        bool done = false;
    };
    std::vector<Node> nodes;
    std::unordered_map<std::string, int> index;
    auto keyOf = [](const BoardPosition& s, uint32_t taken) {
        std::string key = PlayKey(s);
        key.push_back('*');
        for (CellPos p : s.stars) {
            key.push_back(static_cast<char>(p.row));
            key.push_back(static_cast<char>(p.col));
        }
        // The stars left and the stars counted both go in, since a pickup without `counted` adds
        // no bit to the mask.
        key.append(reinterpret_cast<const char*>(&taken), sizeof taken);
        return key;
    };
    nodes.push_back({start, 0, 0, false});
    index.emplace(keyOf(start, 0), 0);
    std::deque<int> queue{0};
    FallReport report;
    BoardPosition next;
    while (!queue.empty()) {
        const int u = queue.front();
        queue.pop_front();
        if (nodes[u].done) continue;
        nodes[u].done = true;
        for (TurnMove m : ALL_MOVES) {
            const BoardPosition from = nodes[u].state;
            const uint32_t takenBefore = nodes[u].taken;
            const int d = nodes[u].dist + (m == TurnMove::Half ? 0 : 1);
            report = {};
            ApplyInto(from, m, next, &report);
            uint32_t taken = takenBefore;
            for (const PickupTaken& p : report.pickups) {
                if (p.kind != FilledObjType::Star || !p.counted) continue;
                for (size_t i = 0; i < stars.size(); ++i)
                    if (stars[i] == p.at) taken |= 1u << i;
            }
            // A passed board ends the road and is not made a node. Its cost is offered to each
            // star taken on the way: a pass after 4 quarter turns with taken = 5 offers 4 to stars
            // 0 and 2.
            if (next.passed) {
                for (size_t i = 0; i < stars.size(); ++i)
                    if ((taken >> i & 1) && (starCost[i] < 0 || d < starCost[i])) starCost[i] = d;
                // The pass counts as made by the door when a Player piece is no longer alive on
                // the passed board.
                const bool byDoor = std::any_of(next.pieces.begin(), next.pieces.end(), [](const RulesPiece& p) {
                    return p.kind == FilledObjType::Player && !p.alive;
                });
                if (byDoor && (doorPassCost < 0 || d < doorPassCost)) doorPassCost = d;
                continue;
            }
            auto [it, fresh] = index.try_emplace(keyOf(next, taken), static_cast<int>(nodes.size()));
            if (fresh) {
                // The index entry was made before the limit is tested, so it is taken out again;
                // otherwise it would point at a node that does not exist.
                if (nodes.size() >= maxStates) {
                    index.erase(it);
                    continue;
                }
                nodes.push_back({next, taken, INT_MAX, false});
            }
            // Taken after push_back, which may move the nodes. A new node starts at INT_MAX, so
            // the test below succeeds for it and queues it.
            Node& v = nodes[static_cast<size_t>(it->second)];
            if (d < v.dist) {
                v.dist = d;
                if (m == TurnMove::Half)
                    queue.push_front(it->second);
                else
                    queue.push_back(it->second);
            }
        }
    }
}

bool IsHeroOrBlock(FilledObjType kind) {
    return kind == FilledObjType::Player || IsFixedKind(kind) || IsMoverKind(kind);
}

}  // namespace

// When maxStates cuts the search short, boards are dropped, so a cost can come out too high or
// stay -1.
PassCosts FindPassCosts(const LevelSolver& level, size_t maxStates) {
    PassCosts costs;
    RouteCosts(level, maxStates, costs.star, costs.door);
    return costs;
}

// The start goes in first and so is node 0, where the walks begin. The level is held by reference
// and must outlive the graph.
PlayGraph::PlayGraph(const LevelSolver& level) : m_Level(level) { Add(level.start()); }

int PlayGraph::Next(int node, TurnMove move) {
    const int k = static_cast<int>(move);
    if (m_Nodes[static_cast<size_t>(node)].next[k] < 0) {
        // Add can grow m_Nodes and move its elements, so the result is kept in a local and the
        // node is looked up afresh to store it.
        const int to = Add(m_Level.Step(m_Nodes[static_cast<size_t>(node)].state, move));
        m_Nodes[static_cast<size_t>(node)].next[k] = to;
    }
    return m_Nodes[static_cast<size_t>(node)].next[k];
}

int PlayGraph::Add(const BoardPosition& state) {
    // The size before the push is the new node's index. As PlayKey leaves stars out, a node keeps
    // the stars of the first road that reached it, and callers cannot rely on them.
    auto [it, fresh] = m_Index.try_emplace(PlayKey(state), static_cast<int>(m_Nodes.size()));
    if (fresh) m_Nodes.push_back({state, {-1, -1, -1}});
    return it->second;
}

std::vector<std::string> SpinnerPasses(const LevelSolver& level, int budget) {
    std::vector<std::string> passes;
    // SpinAlternating stops when `spent` equals the budget, which a negative budget would never
    // allow.
    if (budget < 0) return passes;
    PlayGraph graph(level);
    // All the walks share one graph. They add at most 3 passes for each way and 1 for each of the
    // four alternations, so 10 in all, in a fixed order; MeasureLevelQuality needs that order to
    // compare two lists.
    for (TurnMove way : QUARTERS) SpinOneWay(graph, way, budget, passes);
    for (TurnMove way : QUARTERS)
        for (bool halfFirst : {true, false}) SpinAlternating(graph, way, halfFirst, budget, passes);
    return passes;
}

GreedyPlay PlayGreedy(const LevelSolver& level, int budget, int games, uint64_t seed) {
    PlayGraph graph(level);
    std::mt19937_64 rng(seed);
    GreedyPlay play;
    // Half turns cost nothing, so without this cap a game could turn back and forth for ever.
    const int maxMoves = 4 * budget;
    for (int g = 0; g < games; ++g) {
        int node = 0, spent = 0;
        for (int moves = 0; !graph.Passed(node) && spent < budget && moves < maxMoves; ++moves) {
            std::array<int, 3> to{};
            int passing = -1;
            for (int k = 0; k < 3; ++k) {
                to[k] = graph.Next(node, ALL_MOVES[k]);
                if (passing < 0 && graph.Passed(to[k])) passing = k;
            }
            int pick = passing;
            if (pick < 0) {
                int best = INT_MAX;
                std::array<int, 3> tied{};
                int ties = 0;
                for (int k = 0; k < 3; ++k) {
                    const int d = HeroDistance(graph.State(to[k]));
                    // A shorter distance empties the ties and is then added by the next test:
                    // distances 4, 3, 3 leave moves 1 and 2 tied. When all three are INT_MAX they
                    // all tie, so `ties` is never 0 at the remainder.
                    if (d < best) {
                        best = d;
                        ties = 0;
                    }
                    if (d == best) tied[ties++] = k;
                }
                // A number is drawn only for a real tie. The plain remainder gives the same pick
                // with any standard library, which std::uniform_int_distribution does not promise.
                pick = tied[ties == 1 ? 0 : rng() % static_cast<uint64_t>(ties)];
            }
            if (ALL_MOVES[pick] != TurnMove::Half) ++spent;
            node = to[pick];
        }
        ++play.games;
        if (graph.Passed(node)) ++play.passes;
    }
    return play;
}

double GreedyLimit(int level) {
    if (level >= 19) return 1.0 / 20;
    if (level > 9) return 1.0 / 5;
    return 1.0;
}

LevelQuality MeasureLevelQuality(const LevelLayout& layout, const std::array<int, 3>& budgets,
                                 const QualityOptions& options) {
    LevelQuality q;
    auto fail = [&q](const char* rule, std::string text) { q.failures.push_back({rule, std::move(text)}); };
    auto solver = LevelSolver::FromLayout(layout, options.boardSize);
    if (!solver) {
        fail("solve", "does not fit the board: " + solver.error());
        return q;
    }
    const LevelSolver& level = *solver;
    q.report = level.Solve(options.maxStates);
    if (q.report.boundReached) fail("solve", "search stopped at " + std::to_string(options.maxStates) + " states");
    if (!q.report.solvable) {
        fail("solve", "cannot be passed");
        return q;
    }
    const int optimum = q.report.optimum;
    for (std::string& p : StarBudgetProblems(budgets, optimum)) fail("budgets", std::move(p));
    const int one = budgets[2];

    q.spinnerPasses = SpinnerPasses(level, one);
    for (const std::string& s : q.spinnerPasses) fail("spinner", "passes within its one-star budget by " + s);

    // The level number is mixed into the seed, so a level repeats its own games: seed 26 and level
    // 45 give 26 * 1000003 + 45 = 26000123.
    q.greedy = PlayGreedy(level, one, options.greedyGames,
                          options.greedySeed * 1000003u + static_cast<uint64_t>(options.level));
    const double limit = GreedyLimit(options.level);
    // The limit itself is still allowed: with 200 games and 1 in 20, 10 passes are accepted and 11
    // fail. A limit of 1 can never be exceeded.
    if (q.greedy.passes > limit * q.greedy.games) {
        char text[96];
        std::snprintf(text, sizeof text, "the greedy player passes %d of %d games, more than 1 in %d", q.greedy.passes,
                      q.greedy.games, static_cast<int>(1.0 / limit + 0.5));
        fail("greedy", text);
    }

    // What each first move leaves.
    for (int k = 0; k < 3; ++k) {
        const TurnMove m = ALL_MOVES[k];
        const BoardPosition after = level.Step(level.start(), m);
        const int cost = m == TurnMove::Half ? 0 : 1;
        if (after.passed) {
            q.firstMoveOptimum[k] = cost;
            continue;
        }
        // The search starts afresh from the board after the move, so the move's own cost is added:
        // an L that leaves 3 quarter turns gives 4.
        const SolveReport r = level.StartingAt(after).Solve(options.maxStates);
        q.firstMoveOptimum[k] = r.solvable ? cost + r.optimum : -1;
    }
    // A dead quarter turn, at -1, also counts as not the best: {-1, 5, 4} with an optimum of 4
    // sets this.
    q.halfTurnOnlyBest =
        q.firstMoveOptimum[2] == optimum && q.firstMoveOptimum[0] != optimum && q.firstMoveOptimum[1] != optimum;
    q.bothQuarterTurnsDead = q.firstMoveOptimum[0] < 0 && q.firstMoveOptimum[1] < 0;

    const std::vector<BoardPosition> boards = level.Replay(q.report.solution);
    q.finalPosition = FinalPosition(boards.empty() ? level.start() : boards.back());

    RouteCosts(level, options.maxStates, q.starCost, q.doorPassCost);
    for (size_t i = 0; i < q.starCost.size(); ++i) {
        const std::string star = "the star at " + CellText(level.start().stars[i]);
        if (q.starCost[i] < 0)
            fail("stars", star + " is taken on no road that passes");
        else if (q.starCost[i] > budgets[1])
            fail("stars", star + " costs " + std::to_string(q.starCost[i]) +
                              " quarter turns, more than the two-star budget " + std::to_string(budgets[1]));
    }
    if (layout.mode == LevelMode::Collect && q.doorPassCost >= 0 && q.doorPassCost <= budgets[0])
        fail("door", "the door passes it in " + std::to_string(q.doorPassCost) +
                         " quarter turns, within the three-star budget");

    if (!options.jobs) return q;
    const size_t spinnerCount = q.spinnerPasses.size();
    for (size_t i = 0; i < layout.filledObjs.size(); ++i) {
        const FilledObjConfigPtr& config = layout.filledObjs[i];
        if (!config || !IsHeroOrBlock(config->type)) continue;
        PieceJob job;
        job.piece = GameFrame::EnumToString(config->type) + " at " + CellText({config->row, config->col});
        LevelLayout without = layout;
        without.filledObjs.erase(without.filledObjs.begin() + static_cast<std::ptrdiff_t>(i));
        auto other = LevelSolver::FromLayout(without, options.boardSize);
        if (!other) {
            job.needed = true;
            job.job = "the level cannot be played without it";
        } else {
            // The differences are tried in this order and the first one found becomes the text: no
            // pass, optimum, dead boards, spinner passes. An empty text means the piece changes
            // none of them.
            const SolveReport r = other->Solve(options.maxStates);
            const std::vector<std::string> spin = r.solvable ? SpinnerPasses(*other, one) : std::vector<std::string>{};
            if (!r.solvable) {
                job.job = "without it the level cannot be passed";
            } else if (r.optimum != optimum) {
                job.job = "without it the optimum is " + std::to_string(r.optimum) + ", not " + std::to_string(optimum);
            } else if (r.dead != q.report.dead) {
                job.job =
                    "without it " + std::to_string(r.dead) + " boards are dead, not " + std::to_string(q.report.dead);
            } else if (spin.size() != spinnerCount || spin != q.spinnerPasses) {
                job.job = "without it a spinner passes by " + (spin.empty() ? std::string("nothing") : spin.front());
            }
            job.needed = !job.job.empty();
            if (!job.needed) job.job = "none";
        }
        if (!job.needed) fail("jobs", job.piece + " has no job: without it the level plays the same");
        q.jobs.push_back(std::move(job));
    }
    return q;
}
