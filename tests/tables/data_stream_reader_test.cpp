/*
 * Checks the reader of tab-separated tables, whose three header rows hold the types in the second
 * and the field names in the third, with data after them. Construction reads the headers and
 * leaves a cursor on the first data cell. MoreFieldOnRow then gives the current column, or -1 at
 * the end of a row, and a Read call or SkipField moves on by one cell. GetFieldIndex ties columns
 * to the caller's own field numbers, and CheckFieldMatch logs where the two sides differ.
 */
#include "tables/data_stream_reader.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log.h"
#include "tests/tables/table_text.h"

namespace {

using FT = DataStreamReader::FieldType;

TEST(DataStreamReader, HeaderRowsGiveTypesNamesAndRowCount) {
    auto data = Bytes("a\tb\tc\td\te\nint\tstring\tbool\tfloat\tvector2\nA\tB\tC\tD\tE\n1\tx\t1\t2\t\n");
    DataStreamReader r(data);
    EXPECT_EQ(r.GetRowCount(), 1);
    EXPECT_EQ(r.GetSchemeName(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(r.fieldTypes(), (std::vector<FT>{FT::Int, FT::String, FT::Bool, FT::Float, FT::Unkown}));
    // Type names match by exact case, and a name the reader does not know, like vector2 above,
    // gives Unkown instead of an error.
    EXPECT_EQ(DataStreamReader::ParseFieldType("Int"), FT::Unkown);
    EXPECT_EQ(r.curRow(), 3);
    EXPECT_EQ(r.curCol(), 0);
}

TEST(DataStreamReader, HeaderOnlyEmptyAndNoData) {
    DataStreamReader headers(Bytes("a\nint\nA\n"));
    EXPECT_EQ(headers.GetRowCount(), 0);
    DataStreamReader empty(Bytes(""));
    // The count is the number of lines less the three headers, so empty text gives 0 - 3 = -3 and
    // still constructs. Null data gives 0 instead, and reading from it throws.
    EXPECT_EQ(empty.GetRowCount(), -3);
    DataStreamReader none(nullptr);
    EXPECT_EQ(none.GetRowCount(), 0);
    EXPECT_EQ(none.MoreFieldOnRow(), -1);
    EXPECT_THROW(none.ReadInt(), std::out_of_range);
}

TEST(DataStreamReader, MissingOrShortHeadersFailConstruction) {
    EXPECT_THROW(DataStreamReader(Bytes("a\tb\nint\tint\n")), std::out_of_range);     // no name row
    EXPECT_THROW(DataStreamReader(Bytes("a\tb\nint\tint\nA\n")), std::out_of_range);  // names short
    EXPECT_THROW(DataStreamReader(Bytes("a\tb\nint\nA\tB\n")), std::out_of_range);    // types short
}

TEST(DataStreamReader, CursorWalksEveryCellAndSkipsUnmappedColumns) {
    // The map lacks "Note"; the cursor must stay aligned across rows all the same.
    auto data = Bytes("n\tnote\ts\nint\tstring\tstring\nId\tNote\tName\n1\thello\tone\n2\t\ttwo\n");
    DataStreamReader r(data);
    FieldSourceMap map{{"Name", 1}, {"Id", 0}};
    auto index = r.GetFieldIndex(map);
    // The position is the column and the value is the caller's field number; -1 marks Note, which
    // the map does not have.
    EXPECT_EQ(index, (std::vector<int>{0, -1, 1}));
    std::vector<std::pair<int, std::string>> rows;
    for (int i = 0; i < r.GetRowCount(); ++i) {
        int id = 0;
        std::string name;
        // The -1 that ends a row also readies the cursor for the next, whose first call gives
        // column 0 again. Every cell must be read or skipped, even an empty one such as Note in
        // the second row, or the loop would not move on.
        for (int col = r.MoreFieldOnRow(); col != -1; col = r.MoreFieldOnRow()) {
            if (index[col] == 0) {
                EXPECT_EQ(r.NextFiledType(), FT::Int);
                id = r.ReadInt();
            } else if (index[col] == 1) {
                name = r.ReadString();
            } else {
                r.SkipField();
            }
        }
        rows.emplace_back(id, name);
    }
    EXPECT_EQ(rows, (std::vector<std::pair<int, std::string>>{{1, "one"}, {2, "two"}}));
}

TEST(DataStreamReader, DuplicateNamesReadTheFirstColumn) {
    DataStreamReader r(Bytes("a\tb\nint\tint\nX\tX\n1\t2\n"));
    EXPECT_EQ(r.ReadInt(), 1);
    // The value comes from the first column named X, so it is 1 and not the 2 in the second cell,
    // yet the cursor still passes both columns.
    EXPECT_EQ(r.ReadInt(), 1);
    EXPECT_EQ(r.MoreFieldOnRow(), -1);
}

TEST(DataStreamReader, ShortDataRowThrowsWhenItsMissingCellIsRead) {
    // A short data row is accepted at construction, unlike a short header row; it throws only when
    // the missing cell is read.
    DataStreamReader r(Bytes("a\tb\nint\tint\nA\tB\n1\n"));
    EXPECT_EQ(r.ReadInt(), 1);
    EXPECT_THROW(r.ReadInt(), std::out_of_range);
}

TEST(DataStreamReader, Vectors) {
    // The declared type "s" does not stop the vector reads. Parts that are missing or not numbers
    // become 0: "3" gives (3, 0), an empty cell gives all zeros, and "4,x" gives (4, 0).
    DataStreamReader r(Bytes("a\tb\tc\td\te\ns\ts\ts\ts\ts\nA\tB\tC\tD\tE\n1.5,2\t3\t\t1,2,3\t4,x\n"));
    EXPECT_EQ(r.ReadVector2(), engine::Vec2(1.5f, 2.f));
    EXPECT_EQ(r.ReadVector2(), engine::Vec2(3.f, 0.f));
    EXPECT_EQ(r.ReadVector3(), engine::Vec3(0.f, 0.f, 0.f));
    EXPECT_EQ(r.ReadVector3(), engine::Vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(r.ReadVector2(), engine::Vec2(4.f, 0.f));
}

TEST(DataStreamReader, CheckFieldMatchWarnsThenErrs) {
    DataStreamReader r(Bytes("a\tb\nint\tint\nId\tNote\n"));
    engine::ScopedLogCapture log;
    r.CheckFieldMatch({{"Id", 0}, {"Name", 1}}, "Item");
    // Note has no entry in the map, so it is a warning; Name is in the map but has no column, so
    // it is an error. Id matches and logs nothing.
    ASSERT_EQ(log->lines().size(), 2u);
    EXPECT_EQ(log->lines()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log->lines()[0].text, "Found a new Field :Note In Item");
    EXPECT_EQ(log->lines()[1].level, engine::LogLevel::Error);
    EXPECT_EQ(log->lines()[1].text, "Field :Name  removed In Item");
}

}  // namespace
