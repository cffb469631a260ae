// The player's progress: the highest level passed and the latest rating of every level ever passed.
// Written as {"level":N,"levelDataList":[{"level":L,"star":S},...]}.
#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "save/i_data_class.h"
#include "save/level_data.h"

class GameData : public IDataClass {
public:
    static constexpr const char* FULL_NAME = "GameData";
    // The most stars one pass can earn.
    static constexpr int MAX_STAR = 3;

    GameData() = default;

    int GetLevel() const { return level; }
    // The entry of `levelNumber`, or null when it was never passed. Valid until the next pass adds one.
    const LevelData* GetLevelData(int levelNumber) const;
    // Records a pass and writes the progress file at once.
    void OnLevelPassed(int levelNumber, int starCount);
    // Unlocks one more level (the debug key) and writes the progress file.
    void AddLevel();
    void ResetData() { InitWithEmptyData(); }
    // The stars of every passed level added up: each level once, each counting 0 to MAX_STAR.
    int StarTotal() const;

    // Highest level passed, 0 when none; the next playable level is level + 1.
    int level = 0;
    // One entry per passed level, in the order of first pass.
    std::vector<LevelData> levelDataList;
};

void to_json(nlohmann::ordered_json& j, const LevelData& d);
void from_json(const nlohmann::ordered_json& j, LevelData& d);
void to_json(nlohmann::ordered_json& j, const GameData& d);
void from_json(const nlohmann::ordered_json& j, GameData& d);
