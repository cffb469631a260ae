#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/log.h"
#include "tables/data_stream_reader.h"
#include "tables/td_level_table.h"
#include "tables/txt_reader.h"
#include "tests/tables/table_text.h"

namespace {

TableBytes Fixture(const std::string& name) {
    std::ifstream in(std::string(QT_FIXTURES_DIR) + "/tables/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return TableBytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<int> Ids() {
    std::vector<int> ids;
    for (const auto& row : TDLevelTable::dataList()) ids.push_back(row->levelID());
    return ids;
}

const char* const WORKED =
    "Level\tMode\tStar moves\tPieces\n"
    "int\tstring\tstring\tstring\n"
    "LevelID\tLevelMode\tStarMoveCount\tFilledObjsConfig\n"
    "1\tEscape\t3|5|8\tPlayer|3_1;Door|0_4;\n"
    "2\tCollect\t2|4|6\tCoin|0_2;Player|1_1;\n"
    "2\tEscape\t1|2|3\tPlayer|2_2;\n";

TEST(LevelTable, WorkedExampleKeepsTheFirstOfADuplicateId) {
    engine::ScopedLogCapture log;
    TDLevelTable::Parse(Bytes(WORKED));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
    EXPECT_EQ(TDLevelTable::count(), 2);
    const TDLevel* two = TDLevelTable::GetData(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->levelMode(), "Collect");
    EXPECT_EQ(two->starMoveCount(), "2|4|6");
    EXPECT_EQ(two->filledObjsConfig(), "Coin|0_2;Player|1_1;");
    EXPECT_EQ(log->Texts(),
              (std::vector<std::string>{"Invaild,  TDLevelTable Id already exists 2", "Parse Success TDLevel"}));
    EXPECT_EQ(log->lines()[0].level, engine::LogLevel::Error);
}

TEST(LevelTable, ColumnOrderAndExtraColumnsDoNotMatter) {
    TDLevelTable::Parse(Fixture("level_reordered.txt"));
    ASSERT_EQ(Ids(), (std::vector<int>{1, 2}));
    const TDLevel* one = TDLevelTable::GetData(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->levelMode(), "Escape");
    EXPECT_EQ(one->starMoveCount(), "3|5|8");
    EXPECT_EQ(one->filledObjsConfig(), "Player|3_1;Door|0_4;");
    EXPECT_EQ(TDLevelTable::GetData(2)->levelMode(), "Collect");  // the CR LF ending is not in the cell
}

TEST(LevelTable, DuplicateFixtureAndMisses) {
    engine::ScopedLogCapture log;
    TDLevelTable::Parse(Fixture("level_duplicate.txt"));
    EXPECT_EQ(Ids(), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(TDLevelTable::GetData(5)->filledObjsConfig(), "Player|1_1;");
    EXPECT_EQ(log->Count("Invaild,  TDLevelTable Id already exists 5"), 1u);
    EXPECT_EQ(TDLevelTable::GetData(0), nullptr);
    EXPECT_TRUE(log->Contains("Can't find key 0 in TDLevel"));
    EXPECT_EQ(log->lines().back().level, engine::LogLevel::Warning);
}

TEST(LevelTable, ShorterSecondParseReplacesTheFirst) {
    TDLevelTable::Parse(Fixture("level_duplicate.txt"));
    TDLevelTable::Parse(Bytes("a\tb\nint\tstring\nLevelID\tLevelMode\n9\tEscape\n"));
    EXPECT_EQ(Ids(), (std::vector<int>{9}));
    EXPECT_EQ(TDLevelTable::GetData(9)->filledObjsConfig(), "");  // column absent from the file
    EXPECT_EQ(TDLevelTable::GetData(4), nullptr);
}

TEST(LevelTable, BadFilesThrowAfterKeepingWhatTheyCould) {
    engine::ScopedLogCapture log;
    // A row too short for a column that is read stops the parse; the rows before it stay.
    EXPECT_THROW(TDLevelTable::Parse(Fixture("level_short_row.txt")), std::out_of_range);
    EXPECT_EQ(Ids(), (std::vector<int>{1}));
    // A text that cannot be read at all (no header rows) leaves the rows in place as they were.
    EXPECT_THROW(TDLevelTable::Parse(Fixture("level_missing_header.txt")), std::out_of_range);
    EXPECT_EQ(Ids(), (std::vector<int>{1}));
    EXPECT_FALSE(log->Contains("Parse Success TDLevel"));

    // A byte-order mark sits in row 0, which nothing reads.
    TDLevelTable::Parse(Fixture("level_bom.txt"));
    EXPECT_EQ(Ids(), (std::vector<int>{7}));

    // Random bytes either fail on their headers or yield rows of junk; neither may crash.
    try {
        TDLevelTable::Parse(Fixture("random_bytes.bin"));
    } catch (const std::exception&) {
    }
    TDLevelTable::Parse(Bytes(""));
    EXPECT_EQ(TDLevelTable::count(), 0);
}

// A text over the size limit is refused whole: an error, no "Parse Success", and the table as it was.
// Bytes that are not UTF-8 read as U+FFFD with a warning, in the rows and in the log alike.
TEST(LevelTable, OversizedOrNonUtf8TextNeverReachesTheRows) {
    TDLevelTable::Parse(Fixture("level_duplicate.txt"));
    const std::vector<int> before = Ids();
    engine::ScopedLogCapture log;
    DataStreamReader::SetTextLimit(64);
    const std::string big = "a\tb\nint\tstring\nLevelID\tLevelMode\n" + std::string(100, '#') + "\n";
    EXPECT_THROW(TDLevelTable::Parse(Bytes(big)), std::length_error);
    DataStreamReader::SetTextLimit(TxtReader::MAX_TEXT_BYTES);
    EXPECT_TRUE(log->Contains("bytes is over the limit of 64 bytes"));
    EXPECT_FALSE(log->Contains("Parse Success TDLevel"));
    EXPECT_EQ(Ids(), before);

    log->Clear();
    TDLevelTable::Parse(Bytes("a\tb\nint\tstring\nLevelID\tLevelMode\n3\tEsc\xff\xfe\xc3pe\n4\t\xe2\x82\n"));
    EXPECT_EQ(TDLevelTable::GetData(3)->levelMode(), "Esc\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDpe");
    EXPECT_EQ(TDLevelTable::GetData(4)->levelMode(), "\xEF\xBF\xBD");
    EXPECT_TRUE(log->Contains("has 4 byte sequences that are not UTF-8 (the first at byte 38)"));
}

}  // namespace
