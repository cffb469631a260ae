/*
 * Keeps an ordered list of key and text cells, with m_DataMap giving each key's position in
 * m_Cells, and stores them as one text under PREFS_KEY. LoadFromFile splits that text into cells;
 * the typed getters go through Find and the setters through FindOrAdd. Setters and Reset raise
 * m_IsMapDirty, and Save writes only while it is up.
 */
#include "save/data_record_default.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/prefs.h"
#include "frame/log.h"
#include "save/file_path.h"

namespace {

// The whole stored text as a number (a leading '+' allowed); anything else reads as 0.
template <class N>
N ParseWhole(const std::optional<std::string>& value) {
    if (!value || value->empty()) return N{};
    std::string_view text = *value;
    if (text.front() == '+') text.remove_prefix(1);
    N out{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops without an error at the first character that does not fit, so only the end
    // check turns down "12abc"; a number out of range sets ec.
    if (ec != std::errc() || ptr != text.data() + text.size()) return N{};
    return out;
}

}  // namespace

int DataRecord_Default::RecordCell::intValue() const { return ParseWhole<int>(m_Value); }

float DataRecord_Default::RecordCell::floatValue() const { return ParseWhole<float>(m_Value); }

// Rounds to seven significant digits: 0.1f becomes "0.1", while 12345678 becomes "1.234568e+07"
// and reads back as 12345680.
void DataRecord_Default::RecordCell::floatValue(float value) { m_Value = fmt::format("{:.7g}", value); }

void DataRecord_Default::RecordCell::SetData(const std::string& data) {
    // Only the first colon divides, so "a:b:c" gives key "a" and value "b:c".
    size_t colon = data.find(':');
    m_Key = data.substr(0, colon);
    if (colon == std::string::npos)
        m_Value.reset();
    else
        m_Value = data.substr(colon + 1);
}

// Each cell brings its own leading bar, as in "|gold:5|name:Al". A cell without a value is written
// as "|key:", the same as one holding the empty text.
void DataRecord_Default::RecordCell::WriteData(std::string& builder) const {
    builder += '|';
    builder += m_Key;
    builder += ':';
    if (m_Value) builder += *m_Value;
}

void DataRecord_Default::Clear() {
    m_Cells.clear();
    m_DataMap.clear();
}

void DataRecord_Default::LoadFromFile() {
    Clear();
    SetSerizlizeData(engine::PlayerPrefs::GetString(PREFS_KEY, ""));
}

void DataRecord_Default::Reset() {
    Clear();
    // Clear leaves the flag alone; without this the next Save would keep the old stored text.
    m_IsMapDirty = true;
}

void DataRecord_Default::Save() {
    if (!m_IsMapDirty) return;
    engine::PlayerPrefs::SetString(PREFS_KEY, GetSerializeData());
    // A failed write keeps the store marked changed, so a later Save tries again.
    if (engine::PlayerPrefs::Save()) m_IsMapDirty = false;
}

const DataRecord_Default::RecordCell* DataRecord_Default::Find(const std::string& key) const {
    auto it = m_DataMap.find(key);
    return it == m_DataMap.end() ? nullptr : &m_Cells[it->second];
}

DataRecord_Default::RecordCell& DataRecord_Default::FindOrAdd(const std::string& key) {
    auto it = m_DataMap.find(key);
    if (it != m_DataMap.end()) return m_Cells[it->second];
    // Until emplace_back runs, the size is the new cell's position; taken afterwards it would be
    // one too high.
    m_DataMap.emplace(key, m_Cells.size());
    RecordCell& cell = m_Cells.emplace_back();
    cell.key(key);
    return cell;
}

bool DataRecord_Default::GetBool(const std::string& key, bool defaultValue) const {
    const RecordCell* cell = Find(key);
    return cell ? cell->boolValue() : defaultValue;
}

std::string DataRecord_Default::GetString(const std::string& key, const std::string& defaultValue) const {
    const RecordCell* cell = Find(key);
    if (!cell) return defaultValue;
    return cell->stringValue().value_or("");
}

float DataRecord_Default::GetFloat(const std::string& key, float defaultValue) const {
    const RecordCell* cell = Find(key);
    return cell ? cell->floatValue() : defaultValue;
}

int DataRecord_Default::GetInt(const std::string& key, int defaultValue) const {
    const RecordCell* cell = Find(key);
    // The default is for unknown keys only: with "abc" stored, GetInt(key, 5) returns 0.
    return cell ? cell->intValue() : defaultValue;
}

void DataRecord_Default::SetString(const std::string& key, const std::string& value) {
    FindOrAdd(key).stringValue(value);
    m_IsMapDirty = true;
}

void DataRecord_Default::SetBool(const std::string& key, bool value) {
    FindOrAdd(key).boolValue(value);
    m_IsMapDirty = true;
}

void DataRecord_Default::SetFloat(const std::string& key, float value) {
    FindOrAdd(key).floatValue(value);
    m_IsMapDirty = true;
}

void DataRecord_Default::SetInt(const std::string& key, int value) {
    FindOrAdd(key).intValue(value);
    m_IsMapDirty = true;
}

// Text that is not a number counts as 0, so adding 5 to "abc" gives 5.
void DataRecord_Default::AddInt(const std::string& key, int offset) {
    RecordCell& cell = FindOrAdd(key);
    // Wraps like the 32-bit counter it is, instead of overflowing.
    cell.intValue(static_cast<int>(static_cast<unsigned>(cell.intValue()) + static_cast<unsigned>(offset)));
    m_IsMapDirty = true;
}

std::string DataRecord_Default::GetSerializeData() const {
    std::string builder;
    for (const RecordCell& cell : m_Cells) cell.WriteData(builder);
    return builder;
}

// Merges into the cells already present, which is why LoadFromFile clears first, and leaves
// m_IsMapDirty as it was. A repeated key keeps its first position and takes the last value:
// "|a:1|b:2|a:3" ends as a:3, b:2.
void DataRecord_Default::SetSerizlizeData(const std::string& data) {
    size_t start = 0;
    // start equals the size for empty data or after a closing bar; the piece is then empty and
    // skipped, like the one before the leading bar.
    while (start <= data.size()) {
        size_t bar = data.find('|', start);
        std::string piece = data.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!piece.empty()) {
            if (piece.find(':') == std::string::npos) {
                GameFrame::Log::w("DataRecord: skipped an entry without a value: " + piece);
            } else {
                RecordCell parsed;
                parsed.SetData(piece);
                FindOrAdd(parsed.key()).stringValue(parsed.stringValue());
            }
        }
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
}

// Asking for the path creates the Record folder; LoadFromFile and Save do not use it.
std::string DataRecord_Default::GetLocalFilePath() const {
    return FilePath::GetPersistentPath("Record/") + "dataRecord.bin";
}
