// The tab-separated text of a data table, split once into lines and cells.
//
// Lines end with LF (one CR right before it is dropped); cells are separated by single TABs and never
// quoted. Text after the last LF is not a line. Every cell a lookup returns is a view into the text the
// reader keeps, so a reader is filled once, then only read, and never copied or moved.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The cells of one line, in order.
struct LineData {
    std::span<const std::string_view> col;
};

class TxtReader {
public:
    TxtReader();
    TxtReader(const TxtReader&) = delete;
    TxtReader& operator=(const TxtReader&) = delete;

    // Splits the text. `start_line` is the 1-based number of the first line to keep (0 and 1 keep all);
    // the cells of line `colNameLine` (0-based) become the column names. False only for no text.
    bool ParseData(std::optional<std::string> fileData, int start_line, int colNameLine);

    // The column names; throws std::out_of_range when the column-name line was never reached.
    const std::vector<std::string_view>& GetColName() const;
    bool hasColName() const { return m_ColName.has_value(); }
    int GetCols() const { return m_ColCount; }
    int GetRows() const { return static_cast<int>(_lines.size()); }
    // Throw std::out_of_range when the row or cell position is outside the text.
    std::string_view GetField(int row, int colomu) const;
    std::span<const std::string_view> GetARow(int row) const;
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
    std::string m_FileData;
    int m_ColCount = 0;
    std::optional<std::vector<std::string_view>> m_ColName;
    std::vector<LineData> _lines;
    // Every taken cell of the whole text, line after line; each LineData is a window onto it, so a line
    // costs no allocation of its own.
    std::vector<std::string_view> m_Cells;
    // Where each line's window starts in m_Cells and how many cells it has; kept to be reused by the
    // next parse, like the cell list.
    struct Bounds {
        size_t first, count;
    };
    std::vector<Bounds> m_Bounds;
};
