/*
 * Keeps settings as text cells in memory and moves them to and from a single preference text. The
 * typed getters and setters convert at the cell, and each setter finds or adds the cell and marks
 * the store changed. Save writes only when that mark is set. Loading picks the plain or the
 * escaped reader by the first character of the text, and both readers add their entries through
 * FindOrAdd.
 */
#include "toolbox/data_record_default.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "engine/prefs.h"
#include "frame/log.h"
#include "frame/number_text.h"
#include "save/file_path.h"

namespace {

// The whole stored text as a number; anything else reads as 0.
template <class N>
N ParseWhole(const std::optional<std::string>& value) {
    return value ? GameFrame::ParseNumber<N>(*value).value_or(N{}) : N{};
}

}  // namespace

int DataRecord_Default::RecordCell::intValue() const { return ParseWhole<int>(m_Value); }

float DataRecord_Default::RecordCell::floatValue() const { return ParseWhole<float>(m_Value); }

void DataRecord_Default::RecordCell::floatValue(float value) { m_Value = fmt::format("{:.7g}", value); }

void DataRecord_Default::RecordCell::SetData(const std::string& data) {
    size_t colon = data.find(':');
    m_Key = data.substr(0, colon);
    // Without a colon the whole text becomes the key and the value is absent; SetSerizlizeData
    // filters such pieces out before calling SetData.
    if (colon == std::string::npos)
        m_Value.reset();
    else
        m_Value = data.substr(colon + 1);
}

void DataRecord_Default::RecordCell::WriteData(std::string& builder) const {
    builder += '|';
    builder += m_Key;
    builder += ':';
    // An absent value is written like an empty one, so it reads back as an empty text.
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
    // Marked changed so that the next Save overwrites the stored entries with the empty store.
    m_IsMapDirty = true;
}

void DataRecord_Default::Save() {
    if (!m_IsMapDirty) return;
    engine::PlayerPrefs::SetString(PREFS_KEY, GetSerializeData());
    // A failed write keeps the store marked changed, so a later Save tries again.
    if (engine::PlayerPrefs::Save()) m_IsMapDirty = false;
}

// The pointer is into the vector, so it holds only until a cell is added or the store is cleared.
const DataRecord_Default::RecordCell* DataRecord_Default::Find(const std::string& key) const {
    auto it = m_DataMap.find(key);
    return it == m_DataMap.end() ? nullptr : &m_Cells[it->second];
}

DataRecord_Default::RecordCell& DataRecord_Default::FindOrAdd(const std::string& key) {
    auto it = m_DataMap.find(key);
    if (it != m_DataMap.end()) return m_Cells[it->second];
    // The size before the append is the new cell's index; cells are never removed singly, so an
    // index stays right until Clear.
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
    // The default stands in only for a missing key; a key without a value gives an empty text.
    return cell->stringValue().value_or("");
}

float DataRecord_Default::GetFloat(const std::string& key, float defaultValue) const {
    const RecordCell* cell = Find(key);
    return cell ? cell->floatValue() : defaultValue;
}

int DataRecord_Default::GetInt(const std::string& key, int defaultValue) const {
    const RecordCell* cell = Find(key);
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

void DataRecord_Default::AddInt(const std::string& key, int offset) {
    // A missing key starts from 0, since a new cell has no value and intValue reads that as 0;
    // 2147483647 plus 1 gives -2147483648.
    RecordCell& cell = FindOrAdd(key);
    // Wraps like the 32-bit counter it is, instead of overflowing.
    cell.intValue(static_cast<int>(static_cast<unsigned>(cell.intValue()) + static_cast<unsigned>(offset)));
    m_IsMapDirty = true;
}

namespace {

// Texts written before keys and values could hold ':' and '|' start with '|' (or are empty) and are
// read as they always were. A store holding those characters is written with this mark first, and
// then '\' makes the character after it plain.
constexpr char ESCAPED_MARK = '\\';

// A character the plain form would read as structure: the bar between entries, the mark itself, and
// in a key the colon before its value.
bool IsSpecial(char c, bool isKey) { return c == '|' || c == ESCAPED_MARK || (isKey && c == ':'); }

bool NeedsEscape(const std::string& text, bool isKey) {
    return std::any_of(text.begin(), text.end(), [isKey](char c) { return IsSpecial(c, isKey); });
}

void AppendEscaped(std::string& out, const std::string& text, bool isKey) {
    for (char c : text) {
        if (IsSpecial(c, isKey)) out += ESCAPED_MARK;
        out += c;
    }
}

}  // namespace

// One special character anywhere switches the whole text to the escaped form. Key "a:b" with value
// "1|2" becomes \|a\:b:1\|2, while a store without such characters keeps the plain form.
std::string DataRecord_Default::GetSerializeData() const {
    bool escape = false;
    for (const RecordCell& cell : m_Cells)
        escape =
            escape || NeedsEscape(cell.key(), true) || (cell.stringValue() && NeedsEscape(*cell.stringValue(), false));
    std::string builder;
    if (!escape) {
        for (const RecordCell& cell : m_Cells) cell.WriteData(builder);
        return builder;
    }
    builder += ESCAPED_MARK;
    for (const RecordCell& cell : m_Cells) {
        builder += '|';
        AppendEscaped(builder, cell.key(), true);
        builder += ':';
        if (cell.stringValue()) AppendEscaped(builder, *cell.stringValue(), false);
    }
    return builder;
}

void DataRecord_Default::SetSerizlizeData(const std::string& data) {
    if (!data.empty() && data.front() == ESCAPED_MARK) {
        SetEscapedData(data);
        return;
    }
    // The leading bar yields an empty first piece, which is dropped: "|a:1|b:2" splits into "",
    // "a:1" and "b:2".
    size_t start = 0;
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

// Reads character by character, since a bar or colon is structure only when unescaped, and a colon
// only while still in the key. In \|a\:b:1\|2 the first bar ends an empty piece, \: joins the key,
// the bare colon opens the value and \| joins it, giving "a:b" and "1|2".
void DataRecord_Default::SetEscapedData(const std::string& data) {
    std::string key, value;
    bool inValue = false, any = false;
    auto finish = [&] {
        // An empty piece, such as the one before the first bar, adds nothing and gives no warning;
        // the any flag tells it from an entry with an empty key.
        if (!any) return;
        if (!inValue)
            GameFrame::Log::w("DataRecord: skipped an entry without a value: " + key);
        else
            FindOrAdd(key).stringValue(value);
    };
    for (size_t i = 1; i < data.size(); ++i) {
        char c = data[i];
        // A lone mark at the very end has nothing to escape and falls through to be kept as a
        // plain character.
        if (c == ESCAPED_MARK && i + 1 < data.size()) {
            (inValue ? value : key) += data[++i];
            any = true;
        } else if (c == '|') {
            finish();
            key.clear();
            value.clear();
            inValue = any = false;
        } else if (c == ':' && !inValue) {
            inValue = any = true;
        } else {
            (inValue ? value : key) += c;
            any = true;
        }
    }
    finish();
}

std::string DataRecord_Default::GetLocalFilePath() const {
    return FilePath::GetPersistentPath("Record/") + "dataRecord.bin";
}
