/*
 * Requests the queued table files without waiting for one before the next, and parses each when
 * its text arrives. Start resets the state and calls Work, which empties the queue into one file
 * routine per job. Answers come back through OnRead or OnFailed, and both call CountFinished,
 * which sets IsDone once the count reaches m_ReadMaxCount. Jobs have to be added before Start,
 * because Work takes that total from the queue's length.
 */
#include "tables/table_read_thread_work.h"

#include <exception>

#include "engine/component.h"
#include "engine/routine.h"
#include "frame/log.h"
#include "frame/string_helper.h"
#include "frame/utf8.h"
#include "save/file_mgr.h"
#include "save/file_path.h"
#include "tables/data_stream_reader.h"
#include "tables/table_helper.h"

using GameFrame::Log;

namespace {

constexpr size_t LOGGED_TABLE_BYTES = 300;

// The first bytes of a table text and its size, cut on a character boundary.
std::string LogExcerpt(const std::string& text) {
    const std::string size = " (" + std::to_string(text.size()) + " bytes)";
    if (text.size() <= LOGGED_TABLE_BYTES) return GameFrame::ValidUtf8(text).text + size;
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx, so the cut moves back until it
    // stands at the start of a character. If a three-byte character fills bytes 299 to 301, end
    // goes from 300 to 299 and the whole character is left out.
    size_t end = LOGGED_TABLE_BYTES;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return GameFrame::ValidUtf8(std::string_view(text).substr(0, end)).text + "..." + size;
}

}  // namespace

TableReadThreadWork::ReadParams TableReadThreadWork::CreateReadParams(DTableOnParse onParse, std::string tableName) {
    ReadParams params;
    // Built first, because the next line moves tableName away.
    params.filePath = TableHelper::GetTableFilePath(tableName);
    params.tableInfo.emplace(std::move(onParse), std::move(tableName));
    return params;
}

void TableReadThreadWork::AddJob(std::string tableName, DTableOnParse onParse) {
    if (!onParse) return;
    m_RequestFilePathQueue.push_back(CreateReadParams(std::move(onParse), std::move(tableName)));
}

void TableReadThreadWork::Start(engine::Component* host) {
    m_Mono = host;
    // Reset before Work, which may itself set IsDone when the queue is empty or the reads are
    // answered at once.
    IsDone = false;
    m_FinishedCount = 0;
    Work();
}

void TableReadThreadWork::Work() {
    Log::i("Table read thread work()");
    // Taken before the loop shrinks the queue. If the first of three reads fails at once, the
    // count is 1 of 3 and the run goes on.
    m_ReadMaxCount = static_cast<int>(m_RequestFilePathQueue.size());
    // Nothing to wait for: without this the run would never be done.
    if (m_ReadMaxCount == 0) IsDone = true;
    // Captured by the callbacks, so the run stays alive while a read is pending. shared_from_this
    // throws when no shared_ptr holds the run.
    std::shared_ptr<TableReadThreadWork> self = shared_from_this();
    while (!m_RequestFilePathQueue.empty()) {
        auto params = std::make_shared<ReadParams>(std::move(m_RequestFilePathQueue.front()));
        m_RequestFilePathQueue.pop_front();
        std::string fullPath = FilePath::streamingAssetsPath() + params->filePath;
        try {
            auto answered = std::make_shared<bool>(false);
            engine::RoutineHandle handle = engine::StartRoutine(
                m_Mono.get(), FileMgr::ReadFileCor(
                                  fullPath,
                                  [self, params, fullPath, answered](const std::string& text) {
                                      *answered = true;
                                      self->OnRead(params, fullPath, text);
                                  },
                                  [self, answered](const std::string& error) {
                                      *answered = true;
                                      self->OnFailed(error);
                                  },
                                  // The size is checked before the file is read: a table over the limit costs nothing.
                                  DataStreamReader::textLimit()));
            // A read answered inside StartRoutine and one that never started both leave the handle
            // not running. The flag tells them apart; without it the answered read would be
            // counted twice and the run could end early.
            if (!handle.running() && !*answered) OnFailed("Table read could not be issued, path is: " + fullPath);
        } catch (const std::exception& e) {
            Log::e(GameFrame::StringHelper::OneLine(e.what()));
            OnFailed("Table read could not be issued, path is: " + fullPath);
        }
    }
}

void TableReadThreadWork::OnRead(const std::shared_ptr<ReadParams>& params, const std::string& fullPath,
                                 const std::string& text) {
    // The size and the start only: a table of a million rows would otherwise copy itself into the log.
    Log::i("Table read thread work, path is: " + fullPath + "data is: " + LogExcerpt(text));
    params->fileData.assign(text.begin(), text.end());
    // A parse failure is caught in ReadTable, so the count below still goes up; otherwise the
    // routines waiting for IsDone would wait forever.
    ParseTable(*params);
    CountFinished();
}

void TableReadThreadWork::OnFailed(const std::string& message) {
    Log::e(message);
    CountFinished();
}

void TableReadThreadWork::CountFinished() {
    ++m_FinishedCount;
    if (m_FinishedCount >= m_ReadMaxCount) IsDone = true;
}

void TableReadThreadWork::ParseTable(const ReadParams& readParams) {
    ReadTable(readParams.tableInfo, readParams.fileData);
}

// Catches exceptions of other types as well, so that none from a parse function escapes into the
// file routine's callback.
void TableReadThreadWork::ReadTable(const std::optional<TableInfo>& tableInfo, const TableBytes& data) {
    if (!tableInfo) return;
    try {
        if (tableInfo->parseRun) tableInfo->parseRun(data);
    } catch (const std::exception& e) {
        Log::e("Parse table error TD" + tableInfo->fileName);
        Log::e(GameFrame::StringHelper::OneLine(e.what()));
    } catch (...) {
        Log::e("Parse table error TD" + tableInfo->fileName);
        Log::e("unknown failure");
    }
}
