// The handler of the player's progress: loads it on creation and saves it when the application pauses
// or exits.
#pragma once
#include "save/data_class_handler.h"
#include "save/game_data.h"

class GameDataHandler : public DataClassHandler<GameData> {
public:
    GameDataHandler() {
        Load();
        EnableAutoSave();
    }
    GameData* GetGameData() const { return data(); }
};
