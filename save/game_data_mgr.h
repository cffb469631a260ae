// The process-wide access point to the player's progress. Init loads the progress file (or starts a fresh
// record); every pass is written at once through Save.
#pragma once
#include <memory>
#include <vector>

#include "frame/singleton.h"
#include "save/game_data.h"

class GameDataHandler;

class GameDataMgr : public GameFrame::Singleton<GameDataMgr> {
public:
    GameDataMgr();
    ~GameDataMgr() override;

    // Creates the progress handler, which loads the record once per process.
    void Init();
    // The loaded record; null before Init.
    GameData* GetGameData() const;
    // Forced write of the progress file. False when the file could not be written (the record in memory
    // keeps its values and stays marked as changed).
    bool Save();

private:
    std::unique_ptr<GameDataHandler> m_GameDataHandler;
    // Handlers replaced by a later Init stay alive: the event bus may still hold their auto-save handlers.
    std::vector<std::unique_ptr<GameDataHandler>> m_Retired;
};
