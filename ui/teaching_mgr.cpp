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

// Topics that are not about a piece kind; the others are the topics of the kinds' rows, and a level
// shows such a topic when it holds a piece of a kind that brings it. The half-turn button is on every
// level, so the first level played teaches it.
struct Topic {
    const char* name;
    bool (*shows)(LevelMode);
};

constexpr Topic OTHER_TOPICS[] = {
    {"HalfTurn", [](LevelMode) { return true; }},
    {"Collect", [](LevelMode m) { return m == LevelMode::Collect; }},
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
    if (const Topic* t = FindOtherTopic(topic)) return t->shows(mode);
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
