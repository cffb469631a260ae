#include "tables/txt_reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace {

constexpr size_t LINE_CELL_ROOM = 512;

std::string_view Trim(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

template <class Int>
Int ParseInteger(std::string_view cell) {
    std::string_view s = Trim(cell);
    // from_chars takes a minus sign but not a plus sign.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '-' || s.front() == '+')) return 0;
    }
    if (s.empty()) return 0;
    Int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return 0;
    return value;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

TxtReader::TxtReader() { lineList.reserve(LINE_CELL_ROOM); }

bool TxtReader::ParseData(std::optional<std::string> fileData, int start_line, int colNameLine) {
    if (!fileData) return false;
    m_FileData = std::move(*fileData);
    m_ColCount = 0;
    m_ColName.reset();
    _lines.clear();
    m_Cells.clear();
    lineList.clear();

    // Line bounds are remembered as positions into m_Cells and turned into spans once the cell list has
    // stopped growing.
    struct Bounds {
        size_t first, count;
    };
    std::vector<Bounds> bounds;
    bounds.reserve(m_FileData.size() / 64 + 1);
    m_Cells.reserve(m_FileData.size() / 16 + 1);

    const char* const text = m_FileData.data();
    const size_t size = m_FileData.size();
    size_t cellStart = 0;
    int lineNo = 0;
    size_t pos = 0;
    while (pos < size) {
        // Jump to the next TAB or LF; everything in between is cell text.
        const char* p = text + pos;
        const char* end = text + size;
        while (p < end && *p != '\t' && *p != '\n') ++p;
        if (p == end) break;  // an unfinished last line is not a line
        pos = static_cast<size_t>(p - text);
        const bool taken = start_line < 1 || lineNo + 1 >= start_line;
        if (*p == '\t') {
            if (taken) lineList.emplace_back(text + cellStart, pos - cellStart);
            cellStart = pos + 1;
        } else {
            if (taken) {
                size_t cellEnd = pos;
                if (cellEnd > cellStart && text[cellEnd - 1] == '\r') --cellEnd;
                lineList.emplace_back(text + cellStart, cellEnd - cellStart);
                bounds.push_back({m_Cells.size(), lineList.size()});
                m_Cells.insert(m_Cells.end(), lineList.begin(), lineList.end());
                if (m_ColCount == 0) m_ColCount = static_cast<int>(lineList.size());
                if (lineNo == colNameLine) m_ColName.emplace(lineList.begin(), lineList.end());
            }
            lineList.clear();
            cellStart = pos + 1;
            ++lineNo;
        }
        ++pos;
    }
    lineList.clear();

    _lines.reserve(bounds.size());
    for (const Bounds& b : bounds) _lines.push_back(LineData{std::span<const std::string_view>(m_Cells.data() + b.first, b.count)});
    return true;
}

const std::vector<std::string_view>& TxtReader::GetColName() const {
    if (!m_ColName) throw std::out_of_range("the table text has no column-name line");
    return *m_ColName;
}

std::string_view TxtReader::GetField(int row, int colomu) const {
    auto cells = GetARow(row);
    if (colomu < 0 || static_cast<size_t>(colomu) >= cells.size())
        throw std::out_of_range("cell " + std::to_string(colomu) + " is past the end of row " + std::to_string(row));
    return cells[static_cast<size_t>(colomu)];
}

std::span<const std::string_view> TxtReader::GetARow(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= _lines.size())
        throw std::out_of_range("row " + std::to_string(row) + " is outside the table");
    return _lines[static_cast<size_t>(row)].col;
}

int TxtReader::GetColIndex(std::string_view colName) const {
    const auto& names = GetColName();
    auto it = std::find(names.begin(), names.end(), colName);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

std::optional<std::string_view> TxtReader::GetData(int row, std::string_view colName) const {
    if (row < 0 || row >= GetRows()) return std::nullopt;
    int index = GetColIndex(colName);
    if (index < 0) return std::nullopt;
    return GetField(row, index);
}

std::string TxtReader::ReadString(int row, std::string_view colName) const {
    auto cell = GetData(row, colName);
    return cell ? std::string(*cell) : std::string();
}

int32_t TxtReader::ReadInt(int row, std::string_view colName) const {
    auto cell = GetData(row, colName);
    return cell ? ParseInt(*cell) : 0;
}

int64_t TxtReader::ReadInt64(int row, std::string_view colName) const {
    auto cell = GetData(row, colName);
    return cell ? ParseInt64(*cell) : 0;
}

float TxtReader::ReadFloat(int row, std::string_view colName) const {
    auto cell = GetData(row, colName);
    return cell ? ParseFloat(*cell) : 0.f;
}

bool TxtReader::ReadBool(int row, std::string_view colName) const {
    auto cell = GetData(row, colName);
    return cell ? ParseBool(*cell) : false;
}

std::vector<int32_t> TxtReader::ReadIntArray(int row, std::string_view colName, char split) const {
    std::vector<int32_t> out;
    if (auto cell = GetData(row, colName))
        for (std::string_view part : SplitArrayCell(*cell, split)) out.push_back(ParseInt(part));
    return out;
}

std::vector<int64_t> TxtReader::ReadInt64Array(int row, std::string_view colName, char split) const {
    std::vector<int64_t> out;
    if (auto cell = GetData(row, colName))
        for (std::string_view part : SplitArrayCell(*cell, split)) out.push_back(ParseInt64(part));
    return out;
}

std::vector<std::string> TxtReader::ReadStringArray(int row, std::string_view colName, char split) const {
    std::vector<std::string> out;
    if (auto cell = GetData(row, colName))
        for (std::string_view part : SplitArrayCell(*cell, split)) out.emplace_back(part);
    return out;
}

int32_t TxtReader::ParseInt(std::string_view cell) { return ParseInteger<int32_t>(cell); }

int64_t TxtReader::ParseInt64(std::string_view cell) { return ParseInteger<int64_t>(cell); }

float TxtReader::ParseFloat(std::string_view cell) {
    // from_chars ignores the locale, so a table reads the same on every device.
    std::string_view s = Trim(cell);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return 0.f;
    float value = 0.f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return 0.f;
    return value;
}

bool TxtReader::ParseBool(std::string_view cell) {
    if (ParseInt(cell) >= 1) return true;
    std::string_view s = Trim(cell);
    return EqualsNoCase(s, "true");
}

std::vector<std::string_view> TxtReader::SplitArrayCell(std::string_view cell, char split) {
    std::vector<std::string_view> parts;
    if (cell.empty() || cell == "-1" || cell == "null" || cell == "Null" || cell == "NULL") return parts;
    size_t start = 0;
    while (true) {
        size_t at = cell.find(split, start);
        if (at == std::string_view::npos) {
            parts.push_back(cell.substr(start));
            return parts;
        }
        parts.push_back(cell.substr(start, at - start));
        start = at + 1;
    }
}
