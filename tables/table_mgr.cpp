/*
 * Builds a TableReadThreadWork run from lists of table metadata, starts it, and waits frame by
 * frame in a routine until IsDone. PreReadAll has to come first, because it stores the host that
 * ReadAll and ReloadAll read on. Failed tables count as finished too, so a finish callback means
 * that reading has ended, not that each table loaded.
 */
#include "tables/table_mgr.h"

#include "engine/component.h"
#include "engine/routine.h"
#include "frame/log.h"
#include "tables/table_config.h"
#include "tables/table_read_thread_work.h"

using GameFrame::Log;

// Queues list A before list B; a null list is skipped.
std::shared_ptr<TableReadThreadWork> TableMgr::CreateTableReadJobs(const std::vector<TDTableMetaData>* tableArrayA,
                                                                   const std::vector<TDTableMetaData>* tableArrayB) {
    auto run = std::make_shared<TableReadThreadWork>();
    for (const auto* list : {tableArrayA, tableArrayB})
        if (list)
            for (const TDTableMetaData& meta : *list) run->AddJob(meta.tableName, meta.onParse());
    return run;
}

engine::Routine TableMgr::PreReadAll(std::function<void()> onLoadFinish, engine::Component* host) {
    Log::i("Table module preread all");
    m_Mono = host;
    std::shared_ptr<TableReadThreadWork> run = CreateTableReadJobs(&TableConfig::preLoadTableArray(), nullptr);
    run->Start(host);
    while (!run->IsDone) co_await engine::WaitFrame{};
    if (onLoadFinish) onLoadFinish();
    co_await engine::WaitFrame{};
}

engine::Routine TableMgr::ReadAll(std::vector<TDTableMetaData> dataArray, std::function<void()> onLoadFinish) {
    m_IsLoading = true;
    std::shared_ptr<TableReadThreadWork> run = CreateTableReadJobs(&dataArray, nullptr);
    run->Start(m_Mono.get());
    while (!run->IsDone) {
        // The divisor cannot be 0 here, since a run without jobs is done before the loop is
        // entered. One of four tables finished gives 0.25.
        m_TableReadProgress = static_cast<float>(run->finishedCount()) / static_cast<float>(run->readMaxCount());
        co_await engine::WaitFrame{};
    }
    m_IsLoading = false;
    if (onLoadFinish) onLoadFinish();
    co_await engine::WaitFrame{};
}

bool TableMgr::ReloadAll(std::function<void()> onDone) {
    engine::Component* host = m_Mono.get();
    if (!host) {
        Log::w("Table reload skipped: no host to read tables on");
        return false;
    }
    auto run = CreateTableReadJobs(&TableConfig::preLoadTableArray(), &TableConfig::delayLoadTableArray());
    run->Start(host);
    // The routine may already have ended if the reads were answered during Start; IsDone makes
    // that count as success.
    return engine::StartRoutine(host, ReloadCor(run, std::move(onDone))).running() || run->IsDone;
}

engine::Routine TableMgr::ReloadCor(std::shared_ptr<TableReadThreadWork> run, std::function<void()> onDone) {
    while (!run->IsDone) co_await engine::WaitFrame{};
    if (onDone) onDone();
}
