/*
 * Passes calls on to the one static DailyData record of DataClassHandler, which is loaded when a
 * handler is constructed, and spaces out the retries of a failed write.
 */
#include "save/daily_data_mgr.h"

#include <algorithm>

#include "save/data_class_handler.h"
#include "save/game_data_mgr.h"

class DailyDataHandler : public DataClassHandler<DailyData> {
public:
    DailyDataHandler() {
        Load();
        EnableAutoSave();
    }
};

DailyDataMgr::DailyDataMgr() = default;
DailyDataMgr::~DailyDataMgr() = default;

void DailyDataMgr::Init() { m_Handlers.Renew(); }

DailyData* DailyDataMgr::GetDailyData() const {
    return m_Handlers.current() ? DataClassHandler<DailyData>::data() : nullptr;
}

bool DailyDataMgr::Save() { return DataClassHandler<DailyData>::Save(true); }

void DailyDataMgr::RetryIfDue(double now) {
    if (!m_Retry.Due(isSaveFailing(), now)) return;
    // A success needs no report to m_Retry, because it clears the failing state that Due is given.
    if (DataClassHandler<DailyData>::Save(false)) return;
    m_Retry.Failed(now);
}

bool DailyDataMgr::isSaveFailing() const {
    // Unsaved changes alone are no failure; the latest write must have failed too.
    return GetDailyData() && DataClassHandler<DailyData>::lastSaveFailed() &&
           DataClassHandler<DailyData>::hasUnsavedChanges();
}

std::string DailyDataMgr::filePath() const { return DataClassHandler<DailyData>::dataFilePath(); }
