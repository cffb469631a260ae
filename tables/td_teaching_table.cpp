/*
 * Builds the list of teaching cards from a table text and finds cards by topic. Parse reads each
 * row completely before judging it, then keeps it only if its id, topic and uniqueness hold.
 * Lookups and the list share that one static store.
 */
#include "tables/td_teaching_table.h"

#include "frame/log.h"
#include "frame/quoted.h"

using GameFrame::Log;

namespace {

std::vector<std::unique_ptr<TDTeaching>>& Rows() {
    static std::vector<std::unique_ptr<TDTeaching>> s_Rows;
    return s_Rows;
}

}  // namespace

void TDTeachingTable::Parse(const TableBytes& fileData) {
    // A text that is refused whole throws here, before the rows in place go (as the level table does).
    DataStreamReader reader(fileData);
    // Destroys the old rows, so pointers from an earlier GetByTopic dangle from here on.
    Rows().clear();
    int rows = reader.GetRowCount();
    std::vector<int> fieldIndex = reader.GetFieldIndex(TDTeaching::GetFieldHeadIndex());
    for (int i = 0; i < rows; ++i) {
        auto row = std::make_unique<TDTeaching>();
        row->ReadRow(reader, fieldIndex);
        if (!row->badTeachingID().empty()) {
            Log::e("Teaching table: a row with TeachingID '" + GameFrame::Quoted(row->badTeachingID()) +
                   "' is refused: an id is a whole number up to 2147483647");
            continue;
        }
        if (row->topic().empty()) {
            Log::w("Teaching table: a row without a topic is skipped");
            continue;
        }
        // Searches only the rows kept so far, which is why the earlier one wins; a refused row
        // does not reserve its topic.
        if (GetByTopic(row->topic())) {
            Log::e("Teaching table: the topic " + GameFrame::Quoted(row->topic()) +
                   " is listed twice; the first row is kept");
            continue;
        }
        Rows().push_back(std::move(row));
    }
    Log::i("Parse Success TDTeaching");
}

// Linear search by exact, case-sensitive match; the row is held by unique_ptr, so its address
// survives growth of the vector.
const TDTeaching* TDTeachingTable::GetByTopic(std::string_view topic) {
    for (const auto& row : Rows())
        if (row->topic() == topic) return row.get();
    return nullptr;
}

const std::vector<std::unique_ptr<TDTeaching>>& TDTeachingTable::dataList() { return Rows(); }
