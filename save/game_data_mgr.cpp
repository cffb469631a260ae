#include "save/game_data_mgr.h"

#include <algorithm>

#include "save/game_data_handler.h"

GameDataMgr::GameDataMgr() = default;
// The manager is only destroyed at process exit, when the event bus may be gone already; a handler going
// away would unregister from it. The handlers are handed to a holder that is never destroyed instead.
GameDataMgr::~GameDataMgr() {
    static auto* s_Kept = new std::vector<std::unique_ptr<GameDataHandler>>();
    for (auto& handler : m_Retired) s_Kept->push_back(std::move(handler));
    if (m_GameDataHandler) s_Kept->push_back(std::move(m_GameDataHandler));
}

void GameDataMgr::Init() {
    if (m_GameDataHandler) m_Retired.push_back(std::move(m_GameDataHandler));
    m_GameDataHandler = std::make_unique<GameDataHandler>();
}

GameData* GameDataMgr::GetGameData() const { return m_GameDataHandler ? m_GameDataHandler->GetGameData() : nullptr; }

bool GameDataMgr::Save() { return DataClassHandler<GameData>::Save(true); }

void GameDataMgr::RetryIfDue(double now) {
    if (!isSaveFailing()) {
        m_RetryWait = FIRST_RETRY_SECONDS;
        m_NextRetry = -1;
        return;
    }
    if (m_NextRetry < 0) {
        m_NextRetry = now + m_RetryWait;
        return;
    }
    if (now < m_NextRetry) return;
    if (DataClassHandler<GameData>::Save(false)) return;
    m_RetryWait = std::min(m_RetryWait * 2, LONGEST_RETRY_SECONDS);
    m_NextRetry = now + m_RetryWait;
}

bool GameDataMgr::isSaveFailing() const {
    return GetGameData() && DataClassHandler<GameData>::lastSaveFailed() &&
           DataClassHandler<GameData>::hasUnsavedChanges();
}

std::string GameDataMgr::filePath() const { return DataClassHandler<GameData>::dataFilePath(); }
