// One loading run over a list of tables. Despite the name no thread is involved: every read is an
// asynchronous file request completed by the engine in a later frame, and every file is parsed on the
// main thread in the frame its contents arrive, by the parse function queued with that same file.
//
// A read that cannot be issued, or whose file cannot be read, counts as finished with an error naming
// its path, so a run always ends; a run with no tables is done at once.
#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/ref.h"
#include "tables/td_table_meta_data.h"

namespace engine {
class Component;
}

class TableReadThreadWork : public std::enable_shared_from_this<TableReadThreadWork> {
public:
    struct TableInfo {
        TableInfo(DTableOnParse parse, std::string name) : parseRun(std::move(parse)), fileName(std::move(name)) {}
        DTableOnParse parseRun;
        std::string fileName;
    };
    struct ReadParams {
        std::optional<TableInfo> tableInfo;
        // Relative to the asset folder.
        std::string filePath;
        TableBytes fileData;
    };

    static ReadParams CreateReadParams(DTableOnParse onParse, std::string tableName);
    // A none parse function adds nothing.
    void AddJob(std::string tableName, DTableOnParse onParse);
    // Issues every queued read on `host`; the run must be held by a shared_ptr.
    void Start(engine::Component* host);
    void Work();
    void ParseTable(const ReadParams& readParams);
    // Calls the parse function, logging any failure; the read counts as finished either way.
    static void ReadTable(const std::optional<TableInfo>& tableInfo, const TableBytes& data);

    int finishedCount() const { return m_FinishedCount; }
    int readMaxCount() const { return m_ReadMaxCount; }
    int queuedCount() const { return static_cast<int>(m_RequestFilePathQueue.size()); }

    bool IsDone = false;

private:
    void OnRead(const std::shared_ptr<ReadParams>& params, const std::string& fullPath, const std::string& text);
    void OnFailed(const std::string& message);
    void CountFinished();

    std::deque<ReadParams> m_RequestFilePathQueue;
    int m_FinishedCount = 0;
    int m_ReadMaxCount = 0;
    engine::Ref<engine::Component> m_Mono;
};
