// The process-wide access point to the record of the level of the day, kept in its own file beside the
// progress with the same rules: loaded once, enciphered, written whole, a damaged file kept aside, a
// failed write tried again at the next pause or quit and on the progress's back-off.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/singleton.h"
#include "save/daily_data.h"
#include "save/kept_handlers.h"
#include "save/save_retry.h"

class DailyDataHandler;

class DailyDataMgr : public GameFrame::Singleton<DailyDataMgr> {
public:
    DailyDataMgr();
    ~DailyDataMgr() override;

    // Creates the handler, which loads the record once per process.
    void Init();
    // Null before Init.
    DailyData* GetDailyData() const;
    // Forced write; false when it failed (the record stays marked as changed).
    bool Save();
    // Once a frame from the play world: retries a failed write when due.
    void RetryIfDue(double now);
    // Seconds before RetryIfDue(now) would do anything.
    double RetryStillFor(double now) const { return m_Retry.StillFor(isSaveFailing(), now); }
    bool isSaveFailing() const;
    std::string filePath() const;

private:
    KeptHandlers<DailyDataHandler> m_Handlers;
    SaveRetry m_Retry;
};
