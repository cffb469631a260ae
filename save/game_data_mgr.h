// The process-wide access point to the player's progress. Init loads the progress file (or starts a fresh
// record); every pass is written at once through Save. A write that fails (disk full, a read-only or
// borrowed data folder) is tried again when the app pauses or quits and, while the game runs, on a short
// back-off, until it goes through.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/singleton.h"
#include "save/game_data.h"
#include "save/kept_handlers.h"
#include "save/save_retry.h"

class GameDataHandler;

class GameDataMgr : public GameFrame::Singleton<GameDataMgr> {
public:
    // The first retry comes this long after a failed write; each further failure doubles the wait, up to
    // the longest. Seconds of unscaled game time.
    static constexpr double FIRST_RETRY_SECONDS = SaveRetry::FIRST_SECONDS;
    static constexpr double LONGEST_RETRY_SECONDS = SaveRetry::LONGEST_SECONDS;

    GameDataMgr();
    ~GameDataMgr() override;

    // Creates the progress handler, which loads the record once per process.
    void Init();
    // The loaded record; null before Init.
    GameData* GetGameData() const;
    // Forced write of the progress file. False when the file could not be written (the record in memory
    // keeps its values and stays marked as changed).
    bool Save();

    // Called once a frame by the play world with the unscaled game time: retries a failed write when due.
    void RetryIfDue(double now);
    // Seconds before RetryIfDue(now) would do anything.
    double RetryStillFor(double now) const { return m_Retry.StillFor(isSaveFailing(), now); }
    // Progress the player made that is not on disk, because the latest write failed: the one failure the
    // player is told about.
    bool isSaveFailing() const;
    // Where the progress is written.
    std::string filePath() const;

private:
    KeptHandlers<GameDataHandler> m_Handlers;
    SaveRetry m_Retry;
};
