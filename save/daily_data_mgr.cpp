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

// As with the progress: the handlers outlive the event bus at process exit.
DailyDataMgr::~DailyDataMgr() {
    static auto* s_Kept = new std::vector<std::unique_ptr<DailyDataHandler>>();
    for (auto& handler : m_Retired) s_Kept->push_back(std::move(handler));
    if (m_Handler) s_Kept->push_back(std::move(m_Handler));
}

void DailyDataMgr::Init() {
    if (m_Handler) m_Retired.push_back(std::move(m_Handler));
    m_Handler = std::make_unique<DailyDataHandler>();
}

DailyData* DailyDataMgr::GetDailyData() const { return m_Handler ? DataClassHandler<DailyData>::data() : nullptr; }

bool DailyDataMgr::Save() { return DataClassHandler<DailyData>::Save(true); }

void DailyDataMgr::RetryIfDue(double now) {
    if (!m_Retry.Due(isSaveFailing(), now)) return;
    if (DataClassHandler<DailyData>::Save(false)) return;
    m_Retry.Failed(now);
}

bool DailyDataMgr::isSaveFailing() const {
    return GetDailyData() && DataClassHandler<DailyData>::lastSaveFailed() &&
           DataClassHandler<DailyData>::hasUnsavedChanges();
}

std::string DailyDataMgr::filePath() const { return DataClassHandler<DailyData>::dataFilePath(); }
