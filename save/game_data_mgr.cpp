#include "save/game_data_mgr.h"

#include <algorithm>

#include "engine/storage.h"
#include "save/game_data_handler.h"

GameDataMgr::GameDataMgr() = default;
GameDataMgr::~GameDataMgr() = default;

void GameDataMgr::Init() { m_Handlers.Renew(); }

GameData* GameDataMgr::GetGameData() const {
    return m_Handlers.current() ? m_Handlers.current()->GetGameData() : nullptr;
}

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
