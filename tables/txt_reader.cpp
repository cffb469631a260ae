#include "tables/txt_reader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "frame/log.h"
#include "frame/string_helper.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QT_TABLE_X86 1
#endif

namespace {

// Which of 64 bytes are separators (TAB or LF) and which of them are line feeds, one bit per byte.
struct BlockMasks {
    uint64_t sep, lf;
};

// Where a scan writes. The cell starts are a raw buffer rather than a vector: the scan writes a few
// slots past the last separator without counting first, and a vector would zero what it grows into.
struct CellSink {
    std::unique_ptr<uint32_t[]>& starts;
    size_t& capacity;
    std::vector<uint32_t>& lineEnds;
};

// Room for one more block of separators after the `count` cell starts already written (plus the leading
// start); doubling keeps the copies rare.
[[gnu::noinline]] void GrowStarts(CellSink& sink, size_t count) {
    size_t wanted = std::max(sink.capacity * 2, count + 1 + 64);
    std::unique_ptr<uint32_t[]> grown(new uint32_t[wanted]);
    std::memcpy(grown.get(), sink.starts.get(), (count + 1) * sizeof(uint32_t));
    sink.starts = std::move(grown);
    sink.capacity = wanted;
}

// Scans text[from, size) 64 bytes at a time (the tail through a zero-padded copy): every separator adds
// the start of the next cell, every LF closes a line at the number of cells so far. No branch per cell:
// eight slots are written per block whatever it holds, more only when a block has more separators.
// Inlined into each CPU-specific caller so `Classify` and the bit counts use that caller's instructions.
template <BlockMasks (*Classify)(const char*)>
[[gnu::always_inline]] inline void ScanWith(const char* text, size_t from, size_t size, CellSink& sink) {
    size_t count = 0;  // cells so far; sink.starts[0] is the first cell's start
    auto record = [&](size_t at, BlockMasks m) {
        if (count + 1 + 64 > sink.capacity) GrowStarts(sink, count);
        uint32_t* out = sink.starts.get() + count + 1;
        const uint32_t next = static_cast<uint32_t>(at) + 1;
        const int found = std::popcount(m.sep);
        uint64_t bits = m.sep;
        // Slots past `found` get junk that the next block overwrites (countr_zero of 0 is 64).
        for (int k = 0; k < 8; ++k) {
            out[k] = next + static_cast<uint32_t>(std::countr_zero(bits));
            bits &= bits - 1;
        }
        for (int k = 8; k < found; ++k) {
            out[k] = next + static_cast<uint32_t>(std::countr_zero(bits));
            bits &= bits - 1;
        }
        // A line ends at the cell its LF closes: the separators up to and including that LF.
        for (uint64_t lf = m.lf; lf; lf &= lf - 1) {
            const uint64_t upTo = (uint64_t{2} << std::countr_zero(lf)) - 1;  // wraps to all bits for bit 63
            sink.lineEnds.push_back(static_cast<uint32_t>(count + std::popcount(m.sep & upTo)));
        }
        count += static_cast<size_t>(found);
    };
    size_t at = from;
    for (; size - at >= 64; at += 64) record(at, Classify(text + at));
    if (at < size) {
        char tail[64] = {};
        std::memcpy(tail, text + at, size - at);
        record(at, Classify(tail));
    }
}

// The portable scan, for CPUs without SSE2.
[[maybe_unused]] BlockMasks ClassifyPlain(const char* p) {
    BlockMasks m{0, 0};
    for (int i = 0; i < 64; ++i) {
        m.lf |= static_cast<uint64_t>(p[i] == '\n') << i;
        m.sep |= static_cast<uint64_t>(p[i] == '\n' || p[i] == '\t') << i;
    }
    return m;
}

#if defined(QT_TABLE_X86)
BlockMasks ClassifySse2(const char* p) {
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lf = _mm_set1_epi8('\n');
    BlockMasks m{0, 0};
    for (int i = 0; i < 4; ++i) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const uint64_t lfBits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lf)));
        const uint64_t tabBits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, tab)));
        m.lf |= lfBits << (16 * i);
        m.sep |= (lfBits | tabBits) << (16 * i);
    }
    return m;
}

[[gnu::target("avx2,popcnt,bmi")]] BlockMasks ClassifyAvx2(const char* p) {
    const __m256i tab = _mm256_set1_epi8('\t');
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const uint64_t lfBits =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, lf))) |
        static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, lf)))) << 32;
    const uint64_t tabBits =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, tab))) |
        static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, tab)))) << 32;
    return {lfBits | tabBits, lfBits};
}

[[gnu::target("avx2,popcnt,bmi")]] void ScanAvx2(const char* text, size_t from, size_t size, CellSink& sink) {
    ScanWith<ClassifyAvx2>(text, from, size, sink);
}

void ScanSse2(const char* text, size_t from, size_t size, CellSink& sink) {
    ScanWith<ClassifySse2>(text, from, size, sink);
}
#endif

[[maybe_unused]] void ScanPlain(const char* text, size_t from, size_t size, CellSink& sink) {
    ScanWith<ClassifyPlain>(text, from, size, sink);
}

using ScanFn = void (*)(const char*, size_t, size_t, CellSink&);

// The widest scan this CPU runs, chosen once.
ScanFn PickScan() {
#if defined(QT_TABLE_X86)
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi"))
        return ScanAvx2;
    return ScanSse2;
#else
    return ScanPlain;
#endif
}

template <class Int>
Int ParseInteger(std::string_view cell) {
    return GameFrame::ParseNumber<Int>(cell).value_or(0);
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
TxtReader::~TxtReader() = default;

void TxtReader::SetTextLimit(size_t bytes) { m_TextLimit = std::min(bytes, MAX_TEXT_BYTES); }

bool TxtReader::ParseData(std::optional<std::string> fileData, int start_line, int colNameLine) {
    if (!fileData) return false;
    if (fileData->size() > m_TextLimit) {
        GameFrame::Log::e("A table text of " + std::to_string(fileData->size()) + " bytes is over the limit of " +
                          std::to_string(m_TextLimit) + " bytes; the table is not read");
        return false;
    }
    static const ScanFn s_Scan = PickScan();

    m_FileData = std::move(*fileData);
    m_ColCount = 0;
    m_ColName.reset();
    m_LineEnds.clear();
    m_LineEnds.reserve(m_FileData.size() / 64 + 2);
    m_LineEnds.push_back(0);
    // A first guess at one cell per 16 bytes; the pages past what the text fills are never touched.
    if (m_StartsCapacity < m_FileData.size() / 16 + 65) {
        m_StartsCapacity = m_FileData.size() / 16 + 65;
        m_Starts.reset(new uint32_t[m_StartsCapacity]);
    }

    // Lines before `start_line` are skipped before the scan; their numbers still count for colNameLine.
    const char* const text = m_FileData.data();
    const size_t size = m_FileData.size();
    size_t from = 0;
    const int skipped = start_line > 1 ? start_line - 1 : 0;
    for (int i = 0; i < skipped && from < size; ++i) {
        const void* lf = std::memchr(text + from, '\n', size - from);
        from = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text) + 1 : size;
    }
    m_Starts[0] = static_cast<uint32_t>(from);
    CellSink sink{m_Starts, m_StartsCapacity, m_LineEnds};
    s_Scan(text, from, size, sink);
    // Cells after the last LF were scanned too, but no line holds them: an unfinished last line is not a line.

    if (GetRows() > 0) m_ColCount = static_cast<int>(Line(0).size());
    const long nameRow = static_cast<long>(colNameLine) - skipped;
    if (colNameLine >= 0 && nameRow >= 0 && nameRow < GetRows()) {
        LineData names = Line(static_cast<size_t>(nameRow));
        m_ColName.emplace(names.begin(), names.end());
    }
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

LineData TxtReader::GetARow(int row) const {
    if (row < 0 || row >= GetRows()) throw std::out_of_range("row " + std::to_string(row) + " is outside the table");
    return Line(static_cast<size_t>(row));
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
    // The locale plays no part, so a table reads the same on every device.
    return GameFrame::ParseNumber<float>(cell).value_or(0.f);
}

bool TxtReader::ParseBool(std::string_view cell) {
    if (ParseInt(cell) >= 1) return true;
    std::string_view s = GameFrame::StringHelper::Trim(cell);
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
