#include "ui/teaching_mgr.h"

#include <algorithm>
#include <exception>

#include "engine/prefs.h"
#include "frame/log.h"
#include "save/file_mgr.h"
#include "save/file_path.h"
#include "tables/table_helper.h"
#include "tables/td_teaching_table.h"

using GameFrame::Log;

namespace {

bool Has(const FilledObjConfigList& layout, std::initializer_list<FilledObjType> kinds) {
    return std::any_of(layout.begin(), layout.end(), [&](const FilledObjConfigPtr& c) {
        return c && std::find(kinds.begin(), kinds.end(), c->type) != kinds.end();
    });
}

// Every topic a card can be about, and whether a level shows it. The half-turn button is on every
// level, so the first level played teaches it.
struct Topic {
    const char* name;
    bool (*shows)(const FilledObjConfigList&, LevelMode);
};

constexpr Topic TOPICS[] = {
    {"HalfTurn", [](const FilledObjConfigList&, LevelMode) { return true; }},
    {"MovableBoard", [](const FilledObjConfigList& l, LevelMode) { return Has(l, {FilledObjType::MovableBoard}); }},
    {"Star", [](const FilledObjConfigList& l, LevelMode) { return Has(l, {FilledObjType::Star}); }},
    {"LimitedMovableBoard",
     [](const FilledObjConfigList& l, LevelMode) { return Has(l, {FilledObjType::LimitedMovableBoard}); }},
    {"Coin", [](const FilledObjConfigList& l, LevelMode) { return Has(l, {FilledObjType::Coin}); }},
    {"Collect", [](const FilledObjConfigList&, LevelMode m) { return m == LevelMode::Collect; }},
    {"Police", [](const FilledObjConfigList& l, LevelMode) { return Has(l, {FilledObjType::Police}); }},
    {"OneSideBoard",
     [](const FilledObjConfigList& l, LevelMode) {
         return Has(l, {FilledObjType::OneSideBoardHorizontal, FilledObjType::OneSideBoardVertical});
     }},
};

const Topic* FindTopic(std::string_view name) {
    for (const Topic& t : TOPICS)
        if (name == t.name) return &t;
    return nullptr;
}

std::string SeenKey(std::string_view topic) { return std::string(TeachingMgr::SEEN_KEY_PREFIX) + std::string(topic); }

}  // namespace

bool TeachingMgr::IsKnownTopic(std::string_view topic) { return FindTopic(topic) != nullptr; }

bool TeachingMgr::LevelShows(std::string_view topic, const FilledObjConfigList& layout, LevelMode mode) {
    const Topic* t = FindTopic(topic);
    return t && t->shows(layout, mode);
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
            Log::e("No teaching cards: " + path + " does not read: " + e.what());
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
