#include "tables/txt_reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The next TAB or LF at or after `p`, or `end`. Sixteen bytes at a time where the CPU allows it: this
// scan is nearly all the work of reading a table.
const char* FindSeparator(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, tab), _mm_cmpeq_epi8(chunk, lf)));
        if (mask) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < end && *p != '\t' && *p != '\n') ++p;
    return p;
}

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

TxtReader::TxtReader() = default;

bool TxtReader::ParseData(std::optional<std::string> fileData, int start_line, int colNameLine) {
    if (!fileData) return false;
    m_FileData = std::move(*fileData);
    m_ColCount = 0;
    m_ColName.reset();
    _lines.clear();
    m_Cells.clear();

    // Cells go straight into one flat list; a line is a window onto it, fixed once the list has stopped
    // growing (until then only its start and length are known).
    std::vector<Bounds>& bounds = m_Bounds;
    bounds.clear();
    bounds.reserve(m_FileData.size() / 64 + 1);
    m_Cells.reserve(m_FileData.size() / 16 + 1);

    const char* const text = m_FileData.data();
    const char* const end = text + m_FileData.size();
    const char* cellStart = text;
    size_t lineFirst = 0;
    int lineNo = 0;
    bool taken = start_line < 1 || lineNo + 1 >= start_line;
    for (const char* p = FindSeparator(text, end); p != end; p = FindSeparator(p + 1, end)) {
        if (*p == '\t') {
            if (taken) m_Cells.emplace_back(cellStart, static_cast<size_t>(p - cellStart));
        } else {
            if (taken) {
                const char* cellEnd = p;
                if (cellEnd > cellStart && cellEnd[-1] == '\r') --cellEnd;
                m_Cells.emplace_back(cellStart, static_cast<size_t>(cellEnd - cellStart));
                size_t count = m_Cells.size() - lineFirst;
                bounds.push_back({lineFirst, count});
                if (m_ColCount == 0) m_ColCount = static_cast<int>(count);
                if (lineNo == colNameLine) m_ColName.emplace(m_Cells.begin() + static_cast<long>(lineFirst), m_Cells.end());
                lineFirst = m_Cells.size();
            }
            ++lineNo;
            taken = start_line < 1 || lineNo + 1 >= start_line;
        }
        cellStart = p + 1;
    }
    // An unfinished last line is not a line.
    m_Cells.resize(lineFirst);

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
