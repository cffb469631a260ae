// Game-wide constants.
#pragma once
#include "save/level_data.h"

// Holds names and limits as compile-time constants. Nine levels in each of five chapters make 45,
// the level DailyLevelChecks holds a day to; MAX_LEVEL is taken from LevelData, so that limit is
// set in one place.
class Define {
public:
    static constexpr const char* PLAYER_TAG = "Player";
    static constexpr int LEVEL_PER_CHAPTER = 9;
    static constexpr const char* COIN_COLLECT_EFFECT = "CoinCollectEffect";
    static constexpr const char* SOUND_BUTTON = "Button";
    static constexpr const char* SOUND_JUMP = "Jump";
    static constexpr const char* SOUND_PICKUP_COIN = "Pickup_Coin";
    static constexpr const char* SOUND_HIT = "Hit";
    static constexpr const char* SOUND_GEAR = "Gear";
    static constexpr const char* SOUND_WIN = "Win";
    static constexpr int MAX_LEVEL = LevelData::MAX_LEVEL;
    static constexpr int MAX_CHAPTER = 5;
};
