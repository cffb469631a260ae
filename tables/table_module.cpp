/*
 * Fills the table lists, then starts the preload routine on the host; its finish callback sets the
 * flag that IsFinished reports. The lists must be filled before that routine starts, because
 * PreReadAll builds its run from them.
 */
#include "tables/table_module.h"

#include "engine/routine.h"
#include "frame/log.h"
#include "tables/table_config.h"
#include "tables/table_mgr.h"
#include "tables/td_level_table.h"

using GameFrame::Log;

void TableModule::Init(engine::Component* host) {
    Log::i("Table module init");
    TableConfig::preLoadTableArray() = {TDLevelTable::metaData()};
    TableConfig::delayLoadTableArray().clear();
    m_IsTableLoadFinish = false;
    // A shared_ptr in the callback would keep the module alive until loading ended.
    std::weak_ptr<TableModule> self = weak_from_this();
    engine::StartRoutine(host, TableMgr::Instance()->PreReadAll(
                                   [self] {
                                       if (auto module = self.lock()) module->OnTableLoadFinish();
                                   },
                                   host));
}

void TableModule::OnTableLoadFinish() {
    m_IsTableLoadFinish = true;
    Log::i("Load table finished");
}

void TableModule::OnLanguageSwitchLoadFinish() {
    m_IsTableLoadFinish = true;
    Log::i("OnLanguageSwitchLoadFinish.");
}
