/*
 * Keeps the parsed level rows in one process-wide store and looks them up by LevelID. Parse,
 * reached through metaData, replaces the contents and hands each row to OnAddRow, which refuses
 * bad and repeated ids. m_DataList owns the rows in file order and m_DataCache points into them,
 * so the two must change together. A pointer from GetData is valid only until the next Parse
 * clears the rows.
 */
#include "tables/td_level_table.h"

#include <algorithm>
#include <unordered_map>

#include "frame/log.h"
#include "frame/quoted.h"

using GameFrame::Log;

namespace {

struct LevelStore {
    std::unordered_map<int, TDLevel*> m_DataCache;
    std::vector<std::unique_ptr<TDLevel>> m_DataList;
    std::vector<int> m_FieldIndex;  // per column of the last parse, the TDLevel field it holds or -1
};

LevelStore& Store() {
    static LevelStore s_Store;
    return s_Store;
}

}  // namespace

const TDTableMetaData& TDLevelTable::metaData() {
    static const TDTableMetaData s_MetaData(&TDLevelTable::Parse, "Level");
    return s_MetaData;
}

void TDLevelTable::Parse(const TableBytes& fileData) {
    LevelStore& store = Store();
    // A text that is refused whole (over the size limit) throws here, before the rows in place go.
    DataStreamReader reader(fileData);
    store.m_DataCache.clear();
    store.m_DataList.clear();
    store.m_FieldIndex.clear();
    int rows = reader.GetRowCount();
    std::vector<int> fieldIndex = reader.GetFieldIndex(TDLevel::GetFieldHeadIndex());
    store.m_FieldIndex = fieldIndex;
    // An empty text gives -3 rows, so the loop does not run and the table stays empty.
    for (int i = 0; i < rows; ++i) {
        auto row = std::make_unique<TDLevel>();
        row->ReadRow(reader, fieldIndex);
        OnAddRow(std::move(row));
    }
    Log::i("Parse Success TDLevel");
}

void TDLevelTable::OnAddRow(std::unique_ptr<TDLevel> row) {
    if (!row) return;
    LevelStore& store = Store();
    int id = row->levelID();
    // Tested before the duplicate check, because a bad id reads as 0 and could otherwise be stored
    // as level 0.
    if (!row->badLevelID().empty()) {
        Log::e("Level table: a row with LevelID '" + GameFrame::Quoted(row->badLevelID()) +
               "' is refused: a level number is a whole number up to 2147483647");
        return;
    }
    // The first row with an id wins; a later one is logged and destroyed.
    if (store.m_DataCache.contains(id)) {
        Log::e("Invaild,  TDLevelTable Id already exists " + std::to_string(id));
        return;
    }
    // The pointer is taken before the move empties `row`. The row itself stays in place on the
    // heap when the list grows.
    store.m_DataCache.emplace(id, row.get());
    store.m_DataList.push_back(std::move(row));
}

const TDLevel* TDLevelTable::GetData(int key) {
    auto& cache = Store().m_DataCache;
    auto it = cache.find(key);
    if (it == cache.end()) {
        Log::w("Can't find key " + std::to_string(key) + " in TDLevel");
        return nullptr;
    }
    return it->second;
}

const std::vector<std::unique_ptr<TDLevel>>& TDLevelTable::dataList() { return Store().m_DataList; }

int TDLevelTable::count() { return static_cast<int>(Store().m_DataCache.size()); }

// Tells a column missing from the file apart from one whose cells are empty. False before the
// first Parse.
bool TDLevelTable::hasField(int field) {
    const auto& index = Store().m_FieldIndex;
    return std::find(index.begin(), index.end(), field) != index.end();
}
