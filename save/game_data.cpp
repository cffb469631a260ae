#include "save/game_data.h"

#include "board/define.h"
#include "save/game_data_mgr.h"
#include "save/json_members.h"

const LevelData* GameData::GetLevelData(int levelNumber) const {
    for (const LevelData& entry : levelDataList)
        if (entry.level == levelNumber) return &entry;
    return nullptr;
}

void GameData::OnLevelPassed(int levelNumber, int starCount) {
    if (levelNumber <= Define::MAX_LEVEL && levelNumber > level) level = levelNumber;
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

void from_json(const nlohmann::ordered_json& j, GameData& d) {
    JsonMembers::RequireObject(j, "GameData");
    JsonMembers::Read(j, "level", d.level);
    JsonMembers::Read(j, "levelDataList", d.levelDataList);
}
