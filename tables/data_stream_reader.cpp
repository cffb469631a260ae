/*
 * Turns the raw bytes of a table into typed cell reads. The constructor parses the text, copies
 * the column names, derives the column types and puts the cursor on the first data row. The Read
 * methods find a cell by row number and column name and then move one column on, while
 * MoreFieldOnRow ends a row and steps to the next. A row loop therefore has to read or skip the
 * column it is offered, or it would be offered the same one again.
 */
#include "tables/data_stream_reader.h"

#include <algorithm>
#include <stdexcept>

#include "frame/log.h"
#include "frame/number_text.h"
#include "frame/utf8.h"

// With null data m_TxtReader stays null and m_Col stays 0: GetRowCount gives 0, MoreFieldOnRow
// reports the end of the row, and a cell read throws from CurrentColumnName.
DataStreamReader::DataStreamReader(const TableBytes* data) {
    if (!data) return;
    // The bytes must be UTF-8; bad ones read as U+FFFD with a warning, so they never reach a row. A
    // byte-order mark stays in row 0's first cell, which nothing reads.
    GameFrame::Utf8Check text =
        GameFrame::ValidUtf8(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    if (text.badCount > 0)
        GameFrame::Log::w("The table text has " + std::to_string(text.badCount) +
                          " byte sequences that are not UTF-8 (the first at byte " + std::to_string(text.firstBad) +
                          "); they read as U+FFFD");
    m_TxtReader = std::make_unique<TxtReader>();
    m_TxtReader->SetTextLimit(textLimit());
    if (!m_TxtReader->ParseData(std::move(text.text), 0, FIELDNAME_ROW))
        throw std::length_error("the table text was refused");
    m_Col = m_TxtReader->GetCols();
    if (m_TxtReader->hasColName()) {
        const auto& names = m_TxtReader->GetColName();
        m_SchemeNames.assign(names.begin(), names.end());
    }
    // Cells are looked up by name, so each column needs one: four cells in row 0 with three names
    // are refused. Surplus names pass, and so does a table without columns.
    if (m_Col > 0 && static_cast<int>(m_SchemeNames.size()) < m_Col)
        throw std::out_of_range("the table's header rows are missing or shorter than its first row");
    // Needs m_Col and m_SchemeNames to be set, because the type cells are looked up by column name
    // too.
    PreReadFieldType();
    m_CurRow = SCHEME_ROW_LEN;
    m_CurCol = 0;
}

namespace {
// Shared by the whole process: a new value applies to readers built afterwards and to the file
// size check made before a table is read.
size_t s_TextLimit = TxtReader::MAX_TEXT_BYTES;
}  // namespace

size_t DataStreamReader::textLimit() { return s_TextLimit; }

// Can lower the limit but not raise it past MAX_TEXT_BYTES; a larger value is cut back to that.
void DataStreamReader::SetTextLimit(size_t bytes) { s_TextLimit = std::min(bytes, TxtReader::MAX_TEXT_BYTES); }

// The match is exact and case-sensitive, so "Int" or " int" gives Unkown. No text maps to Vector2
// or Vector3.
DataStreamReader::FieldType DataStreamReader::ParseFieldType(std::string_view typeText) {
    if (typeText == "int") return FieldType::Int;
    if (typeText == "float") return FieldType::Float;
    if (typeText == "string") return FieldType::String;
    if (typeText == "bool") return FieldType::Bool;
    return FieldType::Unkown;
}

void DataStreamReader::PreReadFieldType() {
    m_FieldTypes.assign(static_cast<size_t>(m_Col), FieldType::Unkown);
    for (int i = 0; i < m_Col; ++i)
        m_FieldTypes[static_cast<size_t>(i)] =
            ParseFieldType(m_TxtReader->ReadString(FILETYPE_ROW, m_SchemeNames.at(static_cast<size_t>(i))));
}

int DataStreamReader::GetRowCount() const { return m_TxtReader ? m_TxtReader->GetRows() - SCHEME_ROW_LEN : 0; }

// Columns LevelID, Note, LevelMode with the map LevelID 0, LevelMode 1 give {0, -1, 1}. If the map
// lists a name twice, its first entry wins.
std::vector<int> DataStreamReader::GetFieldIndex(const FieldSourceMap& fieldSourceMap) const {
    std::vector<int> index(static_cast<size_t>(m_Col), -1);
    for (int i = 0; i < m_Col && i < static_cast<int>(m_SchemeNames.size()); ++i) {
        const std::string& name = m_SchemeNames[static_cast<size_t>(i)];
        auto it = std::find_if(fieldSourceMap.begin(), fieldSourceMap.end(),
                               [&](const auto& entry) { return entry.first == name; });
        if (it != fieldSourceMap.end()) index[static_cast<size_t>(i)] = it->second;
    }
    return index;
}

// Compares in both directions and only logs. With columns A, B and map keys B, C, it warns about A
// and reports C as an error.
void DataStreamReader::CheckFieldMatch(const FieldSourceMap& fieldSourceMap, const std::string& tableName) const {
    using GameFrame::Log;
    for (const std::string& name : m_SchemeNames) {
        bool known = std::any_of(fieldSourceMap.begin(), fieldSourceMap.end(),
                                 [&](const auto& entry) { return entry.first == name; });
        if (!known) Log::w("Found a new Field :" + name + " In " + tableName);
    }
    for (const auto& entry : fieldSourceMap) {
        if (std::find(m_SchemeNames.begin(), m_SchemeNames.end(), entry.first) == m_SchemeNames.end())
            Log::e("Field :" + entry.first + "  removed In " + tableName);
    }
}

// Does not move within a row; the caller does that by reading or skipping. The call after the last
// column both reports the end and steps to the next row: with two columns the results are 0, 1,
// -1, and the cursor then stands on column 0 of the next row. The row count is not checked here,
// so the caller has to bound its rows with GetRowCount.
int DataStreamReader::MoreFieldOnRow() {
    if (m_CurCol < m_Col) return m_CurCol;
    ++m_CurRow;
    m_CurCol = 0;
    return -1;
}

DataStreamReader::FieldType DataStreamReader::NextFiledType() const {
    if (m_CurCol < 0 || m_CurCol >= static_cast<int>(m_FieldTypes.size()))
        throw std::out_of_range("no column " + std::to_string(m_CurCol) + " in the table");
    return m_FieldTypes[static_cast<size_t>(m_CurCol)];
}

// The bounds check shared by the Read methods. It covers the column but not the row number.
const std::string& DataStreamReader::CurrentColumnName() const {
    if (!m_TxtReader || m_CurCol < 0 || m_CurCol >= static_cast<int>(m_SchemeNames.size()))
        throw std::out_of_range("no column " + std::to_string(m_CurCol) + " in the table");
    return m_SchemeNames[static_cast<size_t>(m_CurCol)];
}

int32_t DataStreamReader::ReadInt() {
    const std::string& name = CurrentColumnName();
    int32_t v = m_TxtReader->ReadInt(m_CurRow, name);
    // Moves on only after the read, so an exception from it leaves the cursor on the same cell.
    ++m_CurCol;
    return v;
}

int32_t DataStreamReader::ReadId(std::string& badText) {
    const std::string& name = CurrentColumnName();
    std::string text = m_TxtReader->ReadString(m_CurRow, name);
    ++m_CurCol;
    std::optional<int32_t> id = GameFrame::ParseNumber<int32_t>(text);
    // A cell holding "0" also returns 0, so a caller has to test badText, not the number, to
    // recognise a bad id.
    badText = id ? std::string() : text.empty() ? std::string("(empty)") : std::move(text);
    return id.value_or(0);
}

float DataStreamReader::ReadFloat() {
    const std::string& name = CurrentColumnName();
    float v = m_TxtReader->ReadFloat(m_CurRow, name);
    ++m_CurCol;
    return v;
}

bool DataStreamReader::ReadBool() {
    const std::string& name = CurrentColumnName();
    bool v = m_TxtReader->ReadBool(m_CurRow, name);
    ++m_CurCol;
    return v;
}

std::string DataStreamReader::ReadString() {
    const std::string& name = CurrentColumnName();
    std::string v = m_TxtReader->ReadString(m_CurRow, name);
    ++m_CurCol;
    return v;
}

namespace {

// Up to `n` comma-separated floats; missing or unparsable parts read as 0.
void ReadFloats(std::string_view cell, float* out, int n) {
    // Zeroed first because the loop may return early: "1.5,2" with n = 3 gives 1.5, 2, 0. Parts
    // beyond n are ignored, so "1,2,3" with n = 2 gives 1, 2.
    for (int i = 0; i < n; ++i) out[i] = 0.f;
    if (cell.empty()) return;
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        size_t at = cell.find(',', start);
        out[i] = TxtReader::ParseFloat(
            cell.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return;
        start = at + 1;
    }
}

}  // namespace

engine::Vec2 DataStreamReader::ReadVector2() {
    float v[2];
    // The temporary string lives until the end of this statement, so the view passed to ReadFloats
    // stays valid during the call.
    ReadFloats(ReadString(), v, 2);
    return {v[0], v[1]};
}

engine::Vec3 DataStreamReader::ReadVector3() {
    float v[3];
    ReadFloats(ReadString(), v, 3);
    return {v[0], v[1], v[2]};
}
