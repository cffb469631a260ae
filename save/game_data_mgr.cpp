#include "save/game_data_mgr.h"

#include <algorithm>

#include "engine/storage.h"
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

bool GameDataMgr::Save() {
    const bool saved = DataClassHandler<GameData>::Save(true);
    // A forced save is a pass: from the first one on the player has progress worth keeping for good.
    if (saved) engine::Storage::KeepLastingCopy();
    return saved;
}

void GameDataMgr::RetryIfDue(double now) {
    if (!m_Retry.Due(isSaveFailing(), now)) return;
    // The file in the data folder first; then, where the folder has a lasting copy (the browser's
    // storage), that copy again: its answer comes later, so the wait grows until it says it took it.
    if (DataClassHandler<GameData>::lastSaveFailed()) {
        if (DataClassHandler<GameData>::Save(false) && !engine::Storage::isLastingCopyFailing()) return;
    } else {
        engine::Storage::RetryLastingCopy();
    }
    m_Retry.Failed(now);
}

bool GameDataMgr::isSaveFailing() const {
    if (!GetGameData()) return false;
    if (DataClassHandler<GameData>::lastSaveFailed() && DataClassHandler<GameData>::hasUnsavedChanges()) return true;
    // Written into the data folder, but its lasting copy refused it (a full or evicted browser storage).
    return engine::Storage::isLastingCopyFailing();
}

std::string GameDataMgr::filePath() const { return DataClassHandler<GameData>::dataFilePath(); }
