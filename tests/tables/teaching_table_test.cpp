// The teaching table: rows in file order, columns found by name, a topic listed twice or missing.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log.h"
#include "tables/td_teaching_table.h"
#include "tables/txt_reader.h"

TEST(TeachingTable, ReadsRowsInFileOrderAndRefusesRepeatedOrMissingTopics) {
    // Columns in another order and a note column the game does not read.
    std::string text =
        "Line\tNote\tTopic\tTeachingID\tPicture\tBadge\nstring\tstring\tstring\tint\tstring\tstring\n"
        "Line\tNote\tTopic\tTeachingID\tPicture\tBadge\n"
        "Take every coin.\tfor the first Collect level\tCollect\t2\tpiece/coin\t\n"
        "Half a turn is free.\t\tHalfTurn\t1\tui/round\t180\n"
        "Again.\t\tCollect\t3\tpiece/coin\t\n"
        "No topic.\t\t\t4\tpiece/coin\t\n";
    engine::ScopedLogCapture log;
    TDTeachingTable::Parse(TableBytes(text.begin(), text.end()));
    const auto& rows = TDTeachingTable::dataList();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->topic(), "Collect");
    EXPECT_EQ(rows[0]->line(), "Take every coin.");
    EXPECT_EQ(rows[1]->badge(), "180");
    EXPECT_EQ(rows[1]->teachingID(), 1);
    EXPECT_EQ(TDTeachingTable::GetByTopic("Collect")->teachingID(), 2) << "the first row of a topic wins";
    EXPECT_EQ(TDTeachingTable::GetByTopic("Police"), nullptr);
    EXPECT_EQ(log->CountLevel(engine::LogLevel::Error), 1u);
    EXPECT_EQ(log->CountLevel(engine::LogLevel::Warning), 1u);
    // A text refused whole leaves the cards in place.
    DataStreamReader::SetTextLimit(64);
    EXPECT_THROW(TDTeachingTable::Parse(TableBytes(text.begin(), text.end())), std::length_error);
    DataStreamReader::SetTextLimit(TxtReader::MAX_TEXT_BYTES);
    EXPECT_EQ(TDTeachingTable::dataList().size(), 2u);
    TDTeachingTable::Parse({});
    EXPECT_TRUE(TDTeachingTable::dataList().empty());
}
