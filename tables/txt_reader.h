// The tab-separated text of a data table, split once into lines and cells.
//
// Lines end with LF (one CR right before it is dropped); cells are separated by single TABs and never
// quoted. Text after the last LF is not a line. Every cell a lookup returns is a view into the text the
// reader keeps, so a reader is filled once, then only read, and never copied or moved.
//
// A cell is stored as one 32-bit offset (where it starts; it ends one byte before the next cell starts),
// which keeps the cell list at a quarter of what a view per cell would take. That bounds a table text to
// `MAX_TEXT_BYTES`; a longer text is refused with an error, never read with wrapped offsets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The cells of one line, in order: a view onto the reader's cell list, valid while the reader keeps
// this text.
class LineData {
public:
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::string_view;
        iterator() = default;
        iterator(const LineData* line, size_t index) : m_Line(line), m_Index(index) {}
        std::string_view operator*() const { return (*m_Line)[m_Index]; }
        iterator& operator++() {
            ++m_Index;
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++m_Index;
            return was;
        }
        bool operator==(const iterator& other) const { return m_Index == other.m_Index; }

    private:
        const LineData* m_Line = nullptr;
        size_t m_Index = 0;
    };

    LineData() = default;
    LineData(const char* text, const uint32_t* starts, size_t count) : m_Text(text), m_Starts(starts), m_Count(count) {}

    size_t size() const { return m_Count; }
    bool empty() const { return m_Count == 0; }
    // Cell `i` (unchecked): from its start to the separator that ends it, less the CR of a CR LF line end.
    std::string_view operator[](size_t i) const {
        const uint32_t begin = m_Starts[i];
        uint32_t end = m_Starts[i + 1] - 1;
        if (i + 1 == m_Count && end > begin && m_Text[end - 1] == '\r') --end;
        return std::string_view(m_Text + begin, end - begin);
    }
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, m_Count); }

private:
    const char* m_Text = nullptr;
    // m_Count + 1 offsets: each cell's start, then one past the separator of the last cell.
    const uint32_t* m_Starts = nullptr;
    size_t m_Count = 0;
};

class TxtReader {
public:
    // The longest text a reader takes: cell offsets are 32-bit, and rows and cells are counted in int.
    static constexpr size_t MAX_TEXT_BYTES = 0x7FFFFFFF;

    TxtReader();
    ~TxtReader();
    TxtReader(const TxtReader&) = delete;
    TxtReader& operator=(const TxtReader&) = delete;

    // Splits the text. `start_line` is the 1-based number of the first line to keep (0 and 1 keep all);
    // the cells of line `colNameLine` (0-based) become the column names. False for no text, and for a text
    // longer than textLimit() (logged; the table read before stays).
    bool ParseData(std::optional<std::string> fileData, int start_line, int colNameLine);

    // Lowers the longest text this reader takes (for a game that caps its tables); never above
    // MAX_TEXT_BYTES.
    void SetTextLimit(size_t bytes);
    size_t textLimit() const { return m_TextLimit; }

    // The column names; throws std::out_of_range when the column-name line was never reached.
    const std::vector<std::string_view>& GetColName() const;
    bool hasColName() const { return m_ColName.has_value(); }
    int GetCols() const { return m_ColCount; }
    int GetRows() const { return static_cast<int>(m_LineEnds.size() - 1); }
    // Throw std::out_of_range when the row or cell position is outside the text.
    std::string_view GetField(int row, int colomu) const;
    LineData GetARow(int row) const;
    // First column whose name equals `colName` exactly, or -1.
    int GetColIndex(std::string_view colName) const;
    // None for a row past the end or an unknown column; throws std::out_of_range for a row too short.
    std::optional<std::string_view> GetData(int row, std::string_view colName) const;

    std::string ReadString(int row, std::string_view colName) const;
    int32_t ReadInt(int row, std::string_view colName) const;
    int64_t ReadInt64(int row, std::string_view colName) const;
    float ReadFloat(int row, std::string_view colName) const;
    bool ReadBool(int row, std::string_view colName) const;
    std::vector<int32_t> ReadIntArray(int row, std::string_view colName, char split) const;
    std::vector<int64_t> ReadInt64Array(int row, std::string_view colName, char split) const;
    std::vector<std::string> ReadStringArray(int row, std::string_view colName, char split) const;

    // The cell parsers behind the typed reads; numbers that do not parse read as 0 (or false).
    static int32_t ParseInt(std::string_view cell);
    static int64_t ParseInt64(std::string_view cell);
    static float ParseFloat(std::string_view cell);
    static bool ParseBool(std::string_view cell);
    // Cut at every `split`, empty parts kept; an empty cell or a "-1"/"null" marker gives no parts.
    static std::vector<std::string_view> SplitArrayCell(std::string_view cell, char split);

private:
    LineData Line(size_t row) const {
        return LineData(m_FileData.data(), m_Starts.get() + m_LineEnds[row], m_LineEnds[row + 1] - m_LineEnds[row]);
    }

    std::string m_FileData;
    size_t m_TextLimit = MAX_TEXT_BYTES;
    int m_ColCount = 0;
    std::optional<std::vector<std::string_view>> m_ColName;
    // Every cell of the whole text as the offset where it starts, line after line, and after each cell
    // the offset one past its separator, which is where the next cell starts. Left uninitialised and
    // grown on demand, so only the part a text fills is ever touched; kept for the next parse.
    std::unique_ptr<uint32_t[]> m_Starts;
    size_t m_StartsCapacity = 0;
    // Line r holds the cells m_LineEnds[r] to m_LineEnds[r + 1]; the first entry is 0.
    std::vector<uint32_t> m_LineEnds{0};
};
