#include "ui/teaching_mgr.h"

#include <algorithm>
#include <exception>

#include "board/layout_reader.h"
#include "board/level_solver.h"
#include "engine/prefs.h"
#include "frame/log.h"
#include "frame/string_helper.h"
#include "save/file_mgr.h"
#include "save/file_path.h"
#include "tables/table_helper.h"
#include "tables/td_teaching_table.h"

using GameFrame::Log;

namespace {

int CountOf(const FilledObjConfigList& layout, FilledObjType kind) {
    return static_cast<int>(std::count_if(layout.begin(), layout.end(),
                                          [kind](const FilledObjConfigPtr& c) { return c && c->type == kind; }));
}

// Whether the level's shortest road has the door swallow a piece that is not a hero: the level relies
// on it, so the card that says so comes with it at the latest. A level too big to search in a moment
// counts when it has a door and a loose piece.
bool FeedsTheDoor(const FilledObjConfigList& layout, LevelMode mode) {
    constexpr size_t MAX_STATES = 50000;
    LevelLayout level;
    level.mode = mode;
    level.starMoveCount = {1, 2, 3};
    level.filledObjs = layout;
    level.maxCoinCount = LayoutReader::CountCoins(layout, mode);
    auto solver = LevelSolver::FromLayout(level);
    if (!solver) return false;
    const SolveReport report = solver->Solve(MAX_STATES);
    if (report.boundReached)
        return CountOf(layout, FilledObjType::Door) > 0 &&
               CountOf(layout, FilledObjType::MovableBoard) + CountOf(layout, FilledObjType::Police) > 0;
    if (!report.solvable) return false;
    for (const BoardPosition& board : solver->Replay(report.solution))
        for (const RulesPiece& p : board.pieces)
            if (!p.alive && p.kind != FilledObjType::Player) return true;
    return false;
}

// Topics that are not about a piece kind; the others are the topics of the kinds' rows, and a level
// shows such a topic when it holds a piece of a kind that brings it. The goal and the half-turn button
// are on every level, so the first level played teaches them.
struct Topic {
    const char* name;
    bool (*shows)(const FilledObjConfigList&, LevelMode);
};

constexpr Topic OTHER_TOPICS[] = {
    {"Goal", [](const FilledObjConfigList&, LevelMode m) { return m == LevelMode::Escape; }},
    {"HalfTurn", [](const FilledObjConfigList&, LevelMode) { return true; }},
    {"Collect", [](const FilledObjConfigList&, LevelMode m) { return m == LevelMode::Collect; }},
    {"CollectDoor", [](const FilledObjConfigList& l,
                       LevelMode m) { return m == LevelMode::Collect && CountOf(l, FilledObjType::Door) > 0; }},
    {"DoorSwallow", [](const FilledObjConfigList& l, LevelMode m) { return FeedsTheDoor(l, m); }},
    {"TwoHeroes", [](const FilledObjConfigList& l, LevelMode) { return CountOf(l, FilledObjType::Player) > 1; }},
};

const Topic* FindOtherTopic(std::string_view name) {
    for (const Topic& t : OTHER_TOPICS)
        if (name == t.name) return &t;
    return nullptr;
}

bool IsKindTopic(std::string_view name) {
    return !name.empty() && std::any_of(PIECE_KINDS.begin(), PIECE_KINDS.end(),
                                        [name](const PieceKind& row) { return row.topic == name; });
}

std::string SeenKey(std::string_view topic) { return std::string(TeachingMgr::SEEN_KEY_PREFIX) + std::string(topic); }

}  // namespace

bool TeachingMgr::IsKnownTopic(std::string_view topic) { return FindOtherTopic(topic) || IsKindTopic(topic); }

bool TeachingMgr::LevelShows(std::string_view topic, const FilledObjConfigList& layout, LevelMode mode) {
    if (const Topic* t = FindOtherTopic(topic)) return t->shows(layout, mode);
    if (!IsKindTopic(topic)) return false;
    return std::any_of(layout.begin(), layout.end(),
                       [topic](const FilledObjConfigPtr& c) { return c && KindRow(c->type).topic == topic; });
}

bool TeachingMgr::IsSeen(std::string_view topic) const { return engine::PlayerPrefs::GetInt(SeenKey(topic), 0) > 0; }

void TeachingMgr::MarkSeen(std::string_view topic) { engine::PlayerPrefs::SetInt(SeenKey(topic), 1); }

bool TeachingMgr::EnsureTable() {
    if (!m_TableRead && TDTeachingTable::dataList().empty()) {
        m_TableRead = true;
        std::string path = FilePath::streamingAssetsPath() + TableHelper::GetTableFilePath(TABLE_NAME);
        auto bytes = FileMgr::ReadFile(path);
        if (!bytes) {
            Log::w("No teaching cards: cannot read " + path);
            return false;
        }
        try {
            TDTeachingTable::Parse(TableBytes(bytes->begin(), bytes->end()));
        } catch (const std::exception& e) {
            Log::e("No teaching cards: " + path + " does not read: " + GameFrame::StringHelper::OneLine(e.what()));
            return false;
        }
        for (const auto& row : TDTeachingTable::dataList())
            if (!IsKnownTopic(row->topic())) Log::w("Teaching table: the game knows no topic " + row->topic());
    }
    m_TableRead = true;
    return !TDTeachingTable::dataList().empty();
}

std::vector<const TDTeaching*> TeachingMgr::CardsFor(const FilledObjConfigList& layout, LevelMode mode) {
    std::vector<const TDTeaching*> cards;
    if (!EnsureTable()) return cards;
    for (const auto& row : TDTeachingTable::dataList())
        if (!IsSeen(row->topic()) && LevelShows(row->topic(), layout, mode)) cards.push_back(row.get());
    return cards;
}
