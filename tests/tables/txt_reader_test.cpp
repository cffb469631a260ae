/*
 * Table texts written inline go through one reader, and the tests check the rows, names and typed
 * values that come out. A parse takes the text, a start line and the number of the line holding
 * the column names; typed reads then find a column by name and convert its cell. The split into
 * lines and cells is tested both with small hand-written cases and against a naive splitter on
 * random text. The rest pins down what bad input does: some calls throw, some give an empty or
 * zero value, and a refused text leaves the earlier table readable.
 */
#include "tables/txt_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "engine/log.h"

namespace {

// The item table used throughout: types in row 1, names in row 2, data from row 3.
std::string ItemTable(const std::string& eol) {
    // Rows 4 and 5 carry the edge cases: row 4 has an empty Name and ends in an empty Speed cell,
    // row 5 has a two-part Name and a Speed that is not a number.
    return "Item number\tDisplay name\tActive\tSpeed" + eol + "int\tstring\tbool\tfloat" + eol +
           "ItemID\tName\tEnabled\tSpeed" + eol + "1\tLamp\t1\t0.5" + eol + "2\t\tfalse\t" + eol +
           "3\tRope;Hook\ttrue\tx" + eol;
}

TEST(TxtReader, ItemTableReadsTheSameWithLfAndCrLf) {
    for (const std::string eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol.size() == 1 ? "LF" : "CR LF");
        TxtReader r;
        ASSERT_TRUE(r.ParseData(ItemTable(eol), 0, 2));
        EXPECT_EQ(r.GetRows(), 6);
        EXPECT_EQ(r.GetCols(), 4);
        EXPECT_EQ(r.GetColName(), (std::vector<std::string_view>{"ItemID", "Name", "Enabled", "Speed"}));
        EXPECT_EQ(r.ReadInt(3, "ItemID"), 1);
        EXPECT_EQ(r.ReadString(4, "Name"), "");
        EXPECT_TRUE(r.ReadBool(3, "Enabled"));
        EXPECT_FALSE(r.ReadBool(4, "Enabled"));
        EXPECT_TRUE(r.ReadBool(5, "Enabled"));
        EXPECT_FLOAT_EQ(r.ReadFloat(3, "Speed"), 0.5f);
        EXPECT_EQ(r.ReadFloat(5, "Speed"), 0.f);
        EXPECT_EQ(r.ReadFloat(4, "Speed"), 0.f);
        EXPECT_EQ(r.GetField(5, 3), "x");  // no CR left on the last cell
        EXPECT_EQ(r.ReadStringArray(5, "Name", ';'), (std::vector<std::string>{"Rope", "Hook"}));
        EXPECT_TRUE(r.ReadStringArray(4, "Name", ';').empty());
        // With a name line present, a row past the end or an unknown column gives an empty result
        // instead of an exception. Without a name line the same call throws, as
        // NoTextAndMissingNameLine shows.
        EXPECT_FALSE(r.GetData(9, "Name"));
        EXPECT_FALSE(r.GetData(3, "Colour"));
    }
}

TEST(TxtReader, LinesAndCells) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::vector<std::string_view>> rows;
    };
    // A row exists only once its line feed is seen, so "c\td" at the end of the fourth text is
    // dropped. One CR directly before the line feed belongs to the line ending: "c\r\r\n" gives
    // "c\r". An empty line still counts as a row with one empty cell.
    const Case cases[] = {
        {"empty middle cell", "a\t\tb\n", {{"a", "", "b"}}},
        {"tab at line end", "a\t\n", {{"a", ""}}},
        {"empty line", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"no final line feed", "a\tb\nc\td", {{"a", "b"}}},
        {"leading line feed", "\na\tb\n", {{""}, {"a", "b"}}},
        {"lone CR stays in the cell", "a\rb\tc\r\r\n", {{"a\rb", "c\r"}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TxtReader r;
        ASSERT_TRUE(r.ParseData(c.text, 0, 0));
        ASSERT_EQ(r.GetRows(), static_cast<int>(c.rows.size()));
        for (int i = 0; i < r.GetRows(); ++i) {
            auto row = r.GetARow(i);
            EXPECT_EQ(std::vector<std::string_view>(row.begin(), row.end()), c.rows[static_cast<size_t>(i)]);
        }
        // The column count is the cell count of the first row, not of the widest one: the "leading
        // line feed" text has 1 column although its second row has 2 cells.
        EXPECT_EQ(r.GetCols(), c.rows.empty() ? 0 : static_cast<int>(c.rows[0].size()));
    }
}

// The lines of `text` split the slow, obvious way, for comparing with the reader's block scan.
std::vector<std::vector<std::string>> PlainSplit(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    size_t lineStart = 0;
    // The loop ends at the last line feed, so an unfinished tail is left out here just as the
    // reader leaves it out. Most random texts depend on this, since nothing makes them end in a
    // line feed.
    for (size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', lineStart)) {
        std::string line = text.substr(lineStart, lf - lineStart);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells(1);
        for (char c : line) {
            if (c == '\t')
                cells.emplace_back();
            else
                cells.back().push_back(c);
        }
        lines.push_back(cells);
        lineStart = lf + 1;
    }
    return lines;
}

TEST(TxtReader, MatchesAPlainSplitAcrossBlockBoundaries) {
    // Random texts of separators, CRs and letters, long enough to cross many 64-byte blocks and end in a
    // partial one, with blocks full of separators; plus a line of more cells than the first guess holds.
    std::mt19937 rng(11);
    // The first text is one row of 1001 empty cells, the second 64 empty rows. In the third the CR
    // is byte 63 and the line feed byte 64, so the pair that ends the line is split between two
    // 64-byte blocks.
    std::vector<std::string> texts = {std::string(1000, '\t') + "\n", std::string(64, '\n'),
                                      std::string(63, 'a') + "\r\n"};
    for (int i = 0; i < 60; ++i) {
        std::string text(rng() % 400, 'a');
        // A small value packs the text with separators: 2 gives only tabs and line feeds, while 31
        // leaves letters in about nine places of ten.
        const unsigned dense = 2 + rng() % 30;
        for (char& c : text) {
            unsigned roll = rng() % dense;
            c = roll == 0 ? '\t' : roll == 1 ? '\n' : roll == 2 ? '\r' : static_cast<char>('a' + rng() % 26);
        }
        texts.push_back(text);
    }
    TxtReader r;  // one reader throughout: leftovers of a longer text must not show in a shorter one
    for (const std::string& text : texts) {
        const int startLine = static_cast<int>(rng() % 4);
        const int skipped = startLine > 1 ? startLine - 1 : 0;
        auto all = PlainSplit(text);
        // The skip is capped at the line count because a short text may have fewer lines than are
        // skipped, and an iterator past the end would be undefined behaviour.
        std::vector<std::vector<std::string>> want(all.begin() + std::min<size_t>(all.size(), skipped), all.end());
        SCOPED_TRACE(::testing::Message() << "text of " << text.size() << " bytes from line " << startLine);
        ASSERT_TRUE(r.ParseData(text, startLine, 2));
        ASSERT_EQ(r.GetRows(), static_cast<int>(want.size()));
        for (int row = 0; row < r.GetRows(); ++row) {
            auto line = r.GetARow(row);
            ASSERT_EQ(std::vector<std::string>(line.begin(), line.end()), want[static_cast<size_t>(row)])
                << "row " << row;
        }
        EXPECT_EQ(r.GetCols(), want.empty() ? 0 : static_cast<int>(want[0].size()));
        const bool named = all.size() > 2 && skipped <= 2;
        ASSERT_EQ(r.hasColName(), named);
        if (named) {
            EXPECT_EQ(std::vector<std::string>(r.GetColName().begin(), r.GetColName().end()), all[2]);
        }
    }
}

TEST(TxtReader, TextOverTheLimitIsRefusedAndTheOldTableStays) {
    TxtReader r;
    r.SetTextLimit(size_t{1} << 40);  // no more than the 32-bit cell offsets can reach
    EXPECT_EQ(r.textLimit(), TxtReader::MAX_TEXT_BYTES);

    r.SetTextLimit(8);
    ASSERT_TRUE(r.ParseData(std::string("a\tb\nc\td\n"), 0, 0));  // exactly 8 bytes
    EXPECT_EQ(r.GetRows(), 2);
    engine::ScopedLogCapture log;
    // One byte more than the limit is enough to be refused. The checks after it read the rows, a
    // cell and a column name of the earlier text, so the refusal must come before any of them is
    // overwritten.
    EXPECT_FALSE(r.ParseData(std::string("a\tb\nc\tde\n"), 0, 0));
    EXPECT_TRUE(log->Contains("A table text of 9 bytes is over the limit of 8 bytes"));
    EXPECT_EQ(r.GetRows(), 2);
    EXPECT_EQ(r.GetField(1, 1), "d");
    EXPECT_EQ(r.GetColName()[1], "b");
}

TEST(TxtReader, StartLineDropsEarlierLinesButKeepsNumbering) {
    TxtReader r;
    ASSERT_TRUE(r.ParseData(std::string("h0\th0\nh1\nn1\tn2\tn3\n"), 2, 2));
    EXPECT_EQ(r.GetRows(), 2);
    EXPECT_EQ(r.GetCols(), 1);  // the first taken line is "h1"
    EXPECT_EQ(r.GetColName().size(), 3u);
}

TEST(TxtReader, NoTextAndMissingNameLine) {
    TxtReader r;
    // An absent text fails, unlike an empty one, which parses to zero rows.
    EXPECT_FALSE(r.ParseData(std::nullopt, 0, 2));
    ASSERT_TRUE(r.ParseData(std::string("a\tb\n"), 0, 2));
    EXPECT_THROW(r.GetColIndex("a"), std::out_of_range);
    EXPECT_THROW(r.GetData(0, "a"), std::out_of_range);
}

TEST(TxtReader, ColumnLookupIsExactAndFindsTheFirst) {
    TxtReader r;
    ASSERT_TRUE(r.ParseData(std::string("x\tx\tx\nName\tname\tName\nA\tB\tC\n"), 0, 1));
    EXPECT_EQ(r.GetColIndex("Name"), 0);
    EXPECT_EQ(r.GetColIndex("name"), 1);
    EXPECT_EQ(r.GetColIndex("NAME"), -1);
    EXPECT_EQ(r.ReadString(2, "Name"), "A");
}

TEST(TxtReader, ShortRowsAndBadPositionsThrow) {
    TxtReader r;
    // The last row has a single cell. Reading column A from it works, but column C lies past its
    // end and throws instead of reading as empty, so a truncated row can't pass for one with blank
    // cells.
    ASSERT_TRUE(r.ParseData(std::string("a\tb\tc\nA\tB\tC\n1\n"), 0, 1));
    EXPECT_EQ(r.ReadString(2, "A"), "1");
    EXPECT_THROW(r.ReadString(2, "C"), std::out_of_range);
    EXPECT_THROW(r.GetField(1, 3), std::out_of_range);
    EXPECT_THROW(r.GetField(-1, 0), std::out_of_range);
    EXPECT_THROW(r.GetARow(3), std::out_of_range);
}

TEST(TxtReader, CellParsing) {
    EXPECT_EQ(TxtReader::ParseInt(" -12 "), -12);
    EXPECT_EQ(TxtReader::ParseInt("+7"), 7);
    EXPECT_EQ(TxtReader::ParseInt("2147483647"), 2147483647);
    EXPECT_EQ(TxtReader::ParseInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(TxtReader::ParseInt("2147483648"), 0);  // does not fit
    EXPECT_EQ(TxtReader::ParseInt64("2147483648"), 2147483648LL);
    // The whole cell has to be a number once the outer spaces are gone. A valid start is not
    // enough: "12a" gives 0, not 12, and "- 1" fails on its inner space.
    for (const char* bad : {"", "1.5", "12a", "+-1", "- 1", "abc"}) EXPECT_EQ(TxtReader::ParseInt(bad), 0) << bad;
    EXPECT_FLOAT_EQ(TxtReader::ParseFloat(" 2.25 "), 2.25f);
    EXPECT_FLOAT_EQ(TxtReader::ParseFloat("-1e2"), -100.f);
    EXPECT_EQ(TxtReader::ParseFloat("1,5"), 0.f);

    struct B {
        const char* cell;
        bool value;
    };
    // Numbers count as true only above zero, so "-1" is false. Words are compared without regard
    // to case or outer spaces, and other text such as "yes" is false.
    for (B b : {B{"1", true}, B{"5", true}, B{"0", false}, B{"-1", false}, B{" TRUE ", true}, B{"False", false},
                B{"yes", false}, B{"", false}})
        EXPECT_EQ(TxtReader::ParseBool(b.cell), b.value) << b.cell;
}

TEST(TxtReader, ArrayCells) {
    TxtReader r;
    // Data starts at row 2, so "7" is row 2 and ";" is row 8. A lone "-1" in an integer list and
    // "null" in either case mean an empty list, whereas a bad or empty part inside a list keeps
    // its place as 0 or "".
    ASSERT_TRUE(r.ParseData(std::string("a\nA\n7\n-1\n1;x;3\n4;;5\nnull\nNULL\n;\n"), 0, 1));
    EXPECT_EQ(r.ReadIntArray(2, "A", ';'), (std::vector<int32_t>{7}));
    EXPECT_TRUE(r.ReadIntArray(3, "A", ';').empty());
    EXPECT_EQ(r.ReadIntArray(4, "A", ';'), (std::vector<int32_t>{1, 0, 3}));
    EXPECT_EQ(r.ReadIntArray(5, "A", ';'), (std::vector<int32_t>{4, 0, 5}));
    EXPECT_EQ(r.ReadStringArray(5, "A", ';'), (std::vector<std::string>{"4", "", "5"}));
    EXPECT_TRUE(r.ReadStringArray(6, "A", ';').empty());
    EXPECT_TRUE(r.ReadInt64Array(7, "A", ';').empty());
    EXPECT_EQ(r.ReadStringArray(8, "A", ';'), (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(r.ReadIntArray(99, "A", ';').empty());
}

TEST(TxtReader, SecondParseReplacesTheFirst) {
    TxtReader r;
    ASSERT_TRUE(r.ParseData(ItemTable("\n"), 0, 2));
    ASSERT_TRUE(r.ParseData(std::string("a\tb\n"), 0, 0));
    EXPECT_EQ(r.GetRows(), 1);
    EXPECT_EQ(r.GetCols(), 2);
    EXPECT_EQ(r.GetColIndex("ItemID"), -1);
}

}  // namespace
