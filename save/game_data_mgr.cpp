#include "save/game_data_mgr.h"

#include "save/game_data_handler.h"

GameDataMgr::GameDataMgr() = default;
GameDataMgr::~GameDataMgr() = default;

void GameDataMgr::Init() {
    if (m_GameDataHandler) m_Retired.push_back(std::move(m_GameDataHandler));
    m_GameDataHandler = std::make_unique<GameDataHandler>();
}

GameData* GameDataMgr::GetGameData() const { return m_GameDataHandler ? m_GameDataHandler->GetGameData() : nullptr; }

bool GameDataMgr::Save() { return DataClassHandler<GameData>::Save(true); }
