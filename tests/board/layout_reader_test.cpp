/*
 * Reads level texts and checks the placements, star thresholds and coin count that come out, or
 * the error when a text is malformed. Good layouts are written back with LayoutString or
 * GetString, which holds reader and writer to one format. ReadLevel takes mode, thresholds and
 * layout together, and a fault in one of them fails the whole level.
 */
#include "board/layout_reader.h"

#include <gtest/gtest.h>

namespace {

TEST(LayoutReader, WorkedExampleReadsSevenPlacementsInOrder) {
    auto level = LayoutReader::ReadLevel(
        "Escape", "3|5|8",
        "Player|3_1;Door|0_4;StaticBoard|2_2;MovableBoard|4_1;LimitedMovableBoard|1_0_1_0_1_3;Coin|0_2;Star|3_3;");
    ASSERT_TRUE(level.ok()) << level.error();
    EXPECT_EQ(level->mode, LevelMode::Escape);
    EXPECT_EQ(level->starMoveCount, (std::vector<int>{3, 5, 8}));
    // The layout does hold a coin, but an Escape level has no coin target, so the maximum stays 0.
    EXPECT_EQ(level->maxCoinCount, 0);

    struct Want {
        FilledObjType type;
        int row, col;
    };
    const Want want[] = {{FilledObjType::Player, 3, 1},
                         {FilledObjType::Door, 0, 4},
                         {FilledObjType::StaticBoard, 2, 2},
                         {FilledObjType::MovableBoard, 4, 1},
                         {FilledObjType::LimitedMovableBoard, 1, 0},
                         {FilledObjType::Coin, 0, 2},
                         {FilledObjType::Star, 3, 3}};
    // This has to stop the test on a mismatch, since the loop below indexes filledObjs by the
    // length of want.
    ASSERT_EQ(level->filledObjs.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(level->filledObjs[i]->type, want[i].type) << i;
        EXPECT_EQ(level->filledObjs[i]->row, want[i].row) << i;
        EXPECT_EQ(level->filledObjs[i]->col, want[i].col) << i;
    }
    // Entry 4 carries six numbers: the first two are the block's cell, the rest the track's start
    // (1, 0) and end (1, 3).
    auto* track = dynamic_cast<LimitedMovableBoardConfig*>(level->filledObjs[4].get());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ((std::vector<int>{track->startRow, track->startCol, track->endRow, track->endCol}),
              (std::vector<int>{1, 0, 1, 3}));
    // Written back, the layout is the text it came from.
    EXPECT_EQ(
        LayoutString(level->filledObjs),
        "Player|3_1;Door|0_4;StaticBoard|2_2;MovableBoard|4_1;LimitedMovableBoard|1_0_1_0_1_3;Coin|0_2;Star|3_3;");
}

TEST(LayoutReader, TrackBlockRoundTrip) {
    LimitedMovableBoardConfig config(FilledObjType::LimitedMovableBoard, 1, 0, 1, 0, 1, 3);
    EXPECT_EQ(config.GetString(), "LimitedMovableBoard|1_0_1_0_1_3;");
    auto back = LayoutReader::ReadFilledObjs(config.GetString());
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ(back->front()->GetString(), config.GetString());
}

TEST(LayoutReader, FinalSeparatorAndEmptyEntriesDoNotMatter) {
    auto with = LayoutReader::ReadFilledObjs("Player|3_1;Door|0_4;");
    auto without = LayoutReader::ReadFilledObjs("Player|3_1;;Door|0_4");
    ASSERT_TRUE(with.ok() && without.ok());
    EXPECT_EQ(LayoutString(*with), LayoutString(*without));
    // Extra fields and numbers are ignored; numeric kinds and spaces around names are accepted.
    auto loose = LayoutReader::ReadFilledObjs(" Player |3_1_9|x; 1|0_4");
    ASSERT_TRUE(loose.ok()) << loose.error();
    // The spaces, the third number 9 and the field x are dropped and kind 1 comes back as Door, so
    // writing gives the plain form whatever the input looked like.
    EXPECT_EQ(LayoutString(*loose), "Player|3_1;Door|0_4;");
}

TEST(LayoutReader, CoinsCountOnlyInCollectLevels) {
    for (auto [mode, coins] : {std::pair{"Collect", 2}, std::pair{"Escape", 0}}) {
        auto level = LayoutReader::ReadLevel(mode, "1|2|3", "Coin|0_2;;Coin|1_2;");
        ASSERT_TRUE(level.ok());
        EXPECT_EQ(level->filledObjs.size(), 2u);
        // Both modes keep the two coins as placements; just the target differs, and the empty
        // entry between them adds nothing to it.
        EXPECT_EQ(level->maxCoinCount, coins) << mode;
    }
}

TEST(LayoutReader, StarThresholdsAreSorted) {
    auto stars = LayoutReader::ReadStarMoveCount("20|12|15");
    ASSERT_TRUE(stars.ok());
    EXPECT_EQ(*stars, (std::vector<int>{12, 15, 20}));
}

TEST(LayoutReader, BadTextsFailNamingTheEntry) {
    struct Case {
        const char* mode;
        const char* stars;
        const char* layout;
        const char* mentions;
    };
    // The last column is the part of the text the error must quote. Kind names are case-sensitive,
    // 99999999999 does not fit a 32-bit int, and a track block with four numbers lacks its end.
    // The last three rows leave the layout empty, so their error can come only from the thresholds
    // or the mode.
    const Case cases[] = {
        {"Escape", "1|2|3", "Player|3_1;Ghost|1_1;", "Ghost"},
        {"Escape", "1|2|3", "Player|3_1;player|1_1;", "player"},
        {"Escape", "1|2|3", "Player|3;", "Player|3"},
        {"Escape", "1|2|3", "Door;", "Door"},
        {"Escape", "1|2|3", "Player|3_x;", "'x'"},
        {"Escape", "1|2|3", "Player|3_99999999999;", "99999999999"},
        {"Escape", "1|2|3", "LimitedMovableBoard|1_0_1_0;", "LimitedMovableBoard|1_0_1_0"},
        {"Escape", "1|2", "", "1|2"},
        {"Escape", "1|two|3", "", "two"},
        {"Flee", "1|2|3", "", "Flee"},
    };
    for (const Case& c : cases) {
        auto level = LayoutReader::ReadLevel(c.mode, c.stars, c.layout);
        EXPECT_FALSE(level.ok()) << c.layout;
        EXPECT_NE(level.error().find(c.mentions), std::string::npos) << level.error();
    }
}

}  // namespace
