// Runs table loading: a routine that starts one loading run and checks once a frame until it is done.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/ref.h"
#include "frame/singleton.h"
#include "tables/td_table_meta_data.h"

namespace engine {
class Component;
class Routine;
}  // namespace engine

class TableReadThreadWork;

class TableMgr : public GameFrame::Singleton<TableMgr> {
public:
    // Reads every start-up table on `host`, then calls `onLoadFinish`.
    engine::Routine PreReadAll(std::function<void()> onLoadFinish, engine::Component* host);
    // Reads `dataArray` on the host remembered by PreReadAll, keeping isLoading and tableReadProgress.
    engine::Routine ReadAll(std::vector<TDTableMetaData> dataArray, std::function<void()> onLoadFinish);
    // Reads the start-up tables and then the later ones again on the remembered host; `onDone` is called
    // once that run is through (the run ends in a later frame, so there is nothing to wait for here).
    // False, with a warning, when there is no live host to run on.
    bool ReloadAll(std::function<void()> onDone = {});
    static std::shared_ptr<TableReadThreadWork> CreateTableReadJobs(const std::vector<TDTableMetaData>* tableArrayA,
                                                                    const std::vector<TDTableMetaData>* tableArrayB);

    float tableReadProgress() const { return m_TableReadProgress; }
    bool isLoading() const { return m_IsLoading; }
    engine::Component* mono() const { return m_Mono.get(); }

private:
    static engine::Routine ReloadCor(std::shared_ptr<TableReadThreadWork> run, std::function<void()> onDone);

    float m_TableReadProgress = 0;
    bool m_IsLoading = false;
    engine::Ref<engine::Component> m_Mono;
};
