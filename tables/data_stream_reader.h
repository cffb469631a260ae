// A cursor over the data cells of a table file.
//
// Every table file has three header rows: row 0 free text (its cell count is the column count), row 1
// the column types, row 2 the column names; data starts at row 3. A row class walks the cells of each
// row in column order with MoreFieldOnRow / Read* / SkipField and maps columns to its fields by name.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "tables/txt_reader.h"

// Column name to a row class's field number, in the row class's own order.
using FieldSourceMap = std::vector<std::pair<std::string, int>>;
// The raw bytes of one table file.
using TableBytes = std::vector<std::uint8_t>;

class DataStreamReader {
public:
    enum class FieldType { Unkown = 0, Int = 1, Float = 2, String = 3, Vector2 = 4, Vector3 = 5, Bool = 6 };

    static constexpr int FILETYPE_ROW = 1;
    static constexpr int FIELDNAME_ROW = 2;
    static constexpr int SCHEME_ROW_LEN = 3;

    // No data gives an empty reader. Throws std::out_of_range when the header rows are missing or
    // shorter than row 0, and std::length_error when the text is longer than textLimit().
    explicit DataStreamReader(const TableBytes* data);
    // The longest table text read (TxtReader::MAX_TEXT_BYTES unless lowered, e.g. by tests).
    static size_t textLimit();
    static void SetTextLimit(size_t bytes);
    explicit DataStreamReader(const TableBytes& data) : DataStreamReader(&data) {}

    // Maps row 1's type texts to the column types; called by the constructor.
    void PreReadFieldType();
    // The number of data rows (the text's rows minus the three header rows; -3 for an empty text).
    int GetRowCount() const;
    const std::vector<std::string>& GetSchemeName() const { return m_SchemeNames; }
    void SkipSchemeName() { m_CurRow += SCHEME_ROW_LEN; }
    const std::vector<FieldType>& fieldTypes() const { return m_FieldTypes; }
    static FieldType ParseFieldType(std::string_view typeText);

    // Per column position: the map's field number for that column's name, or -1.
    std::vector<int> GetFieldIndex(const FieldSourceMap& fieldSourceMap) const;
    // Warns about file columns the map lacks, then reports map keys no column carries.
    void CheckFieldMatch(const FieldSourceMap& fieldSourceMap, const std::string& tableName) const;

    // The column the cursor is on, or -1 after moving the cursor to the start of the next row.
    int MoreFieldOnRow();
    FieldType NextFiledType() const;
    void SkipField() { ++m_CurCol; }

    // Each reads the cell under the cursor and moves on by one column; std::out_of_range past the row.
    int32_t ReadInt();
    // A cell that names a row (an id): its number, and `badText` empty. A cell that is not a whole number
    // that fits 32 bits (empty, "abc", 2147483648, 1e30) reads as 0, with its text in `badText` ("(empty)"
    // for an empty cell) so that the table check can name it.
    int32_t ReadId(std::string& badText);
    float ReadFloat();
    bool ReadBool();
    std::string ReadString();
    engine::Vec2 ReadVector2();
    engine::Vec3 ReadVector3();

    int curRow() const { return m_CurRow; }
    int curCol() const { return m_CurCol; }

private:
    const std::string& CurrentColumnName() const;

    std::unique_ptr<TxtReader> m_TxtReader;
    std::vector<std::string> m_SchemeNames;
    int m_Col = 0;
    int m_CurRow = SCHEME_ROW_LEN;
    int m_CurCol = 0;
    std::vector<FieldType> m_FieldTypes;
};
