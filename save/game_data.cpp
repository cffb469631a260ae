#include "save/game_data.h"

#include <limits>

#include "frame/log.h"
#include "save/game_data_mgr.h"
#include "save/json_members.h"

const LevelData* GameData::GetLevelData(int levelNumber) const {
    for (const LevelData& entry : levelDataList)
        if (entry.level == levelNumber) return &entry;
    return nullptr;
}

int GameData::StarTotal() const {
    int total = 0;
    for (size_t i = 0; i < levelDataList.size(); ++i) {
        const LevelData& entry = levelDataList[i];
        // An edited file may name a level twice or rate it past three: the first entry counts, clamped.
        if (entry.level < 1 || GetLevelData(entry.level) != &entry) continue;
        total += entry.star < 0 ? 0 : (entry.star > MAX_STAR ? MAX_STAR : entry.star);
    }
    return total;
}

void GameData::OnLevelPassed(int levelNumber, int starCount) {
    if (levelNumber <= LevelData::MAX_LEVEL && levelNumber > level) level = levelNumber;
    bool found = false;
    for (LevelData& entry : levelDataList) {
        if (entry.level == levelNumber) {
            // The latest pass counts, also when it rated lower.
            entry.star = starCount;
            found = true;
            break;
        }
    }
    if (!found) levelDataList.emplace_back(levelNumber, starCount);
    GameDataMgr::Instance()->Save();
}

void GameData::AddLevel() {
    ++level;
    SetDataDirty();
    GameDataMgr::Instance()->Save();
}

void to_json(nlohmann::ordered_json& j, const LevelData& d) {
    j = nlohmann::ordered_json::object();
    j["level"] = d.level;
    j["star"] = d.star;
}

void from_json(const nlohmann::ordered_json& j, LevelData& d) {
    JsonMembers::RequireObject(j, "LevelData");
    JsonMembers::Read(j, "level", d.level);
    JsonMembers::Read(j, "star", d.star);
}

void to_json(nlohmann::ordered_json& j, const GameData& d) {
    j = nlohmann::ordered_json::object();
    j["level"] = d.level;
    j["levelDataList"] = d.levelDataList;
}

// Numbers out of the range the level selection can show are brought into it, with a warning, and the
// record is marked for a rewrite: an edited or damaged level of 2147483647 or -3 must neither overflow the
// level buttons nor lock the player out of level 1.
void from_json(const nlohmann::ordered_json& j, GameData& d) {
    JsonMembers::RequireObject(j, "GameData");
    bool moved = false;
    if (JsonMembers::ReadClamped(j, "level", d.level, 0, LevelData::MAX_LEVEL)) {
        GameFrame::Log::w("The stored level " + j["level"].dump() + " is out of range; read as " +
                          std::to_string(d.level));
        moved = true;
    }
    auto list = j.find("levelDataList");
    if (list != j.end()) {
        if (!list->is_array()) throw std::invalid_argument("Expected a JSON array for levelDataList");
        d.levelDataList.clear();
        for (const auto& item : *list) {
            JsonMembers::RequireObject(item, "LevelData");
            LevelData entry;
            if (JsonMembers::ReadClamped(item, "level", entry.level, std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max())) {
                GameFrame::Log::w("A stored rating names the level " + item["level"].dump() + "; it is dropped");
                moved = true;
                continue;
            }
            if (JsonMembers::ReadClamped(item, "star", entry.star, 0, GameData::MAX_STAR)) {
                GameFrame::Log::w("The stored rating " + item["star"].dump() + " of level " +
                                  std::to_string(entry.level) + " is out of range; read as " +
                                  std::to_string(entry.star));
                moved = true;
            }
            d.levelDataList.push_back(entry);
        }
    }
    if (moved) d.SetDataDirty();
}
