// Share codes: a level-table row's three cells as one base64url line, and every way a code can fail.
#include "board/share_code.h"

#include <gtest/gtest.h>

namespace {

const char* const MODE = "Escape";
const char* const STARS = "3|5|8";
const char* const LAYOUT = "Player|3_3;StaticBoard|6_1;Door|6_6;";

}  // namespace

TEST(ShareCode, EncodesTheRowAsUnpaddedBase64UrlAndReadsItBack) {
    // The text "Escape<TAB>3|5|8<TAB>Player|3_3;StaticBoard|6_1;Door|6_6;" in the URL-safe alphabet.
    const std::string code = ShareCode::Encode(MODE, STARS, LAYOUT);
    EXPECT_EQ(code, "RXNjYXBlCTN8NXw4CVBsYXllcnwzXzM7U3RhdGljQm9hcmR8Nl8xO0Rvb3J8Nl82Ow");
    EXPECT_EQ(code.find_first_of("+/="), std::string::npos);
    auto level = ShareCode::Decode(code);
    ASSERT_TRUE(level) << level.error();
    EXPECT_EQ(level->mode, MODE);
    EXPECT_EQ(level->stars, STARS);
    EXPECT_EQ(level->layout, LAYOUT);
    EXPECT_EQ(level->level.mode, LevelMode::Escape);
    EXPECT_EQ(level->level.starMoveCount, (std::vector<int>{3, 5, 8}));
    EXPECT_EQ(level->level.filledObjs.size(), 3u);
    // Pasted with a line break around it, it reads the same.
    EXPECT_TRUE(ShareCode::Decode("  " + code + "\r\n"));

    // Every length of the last group round-trips, and bytes that map to - and _ do too.
    for (const char* layout :
         {"Player|0_0;Door|0_6;", "Player|0_0;Door|0_6;Star|1_1;", "Player|0_0;Door|6_6;Coin|2_2;"}) {
        auto back = ShareCode::Decode(ShareCode::Encode("Collect", "1|2|3", layout));
        ASSERT_TRUE(back) << layout << ": " << back.error();
        EXPECT_EQ(back->layout, layout);
    }
    auto collect = ShareCode::Decode(ShareCode::Encode("Collect", "1|2|3", "Player|0_0;Coin|2_2;Coin|4_4;"));
    ASSERT_TRUE(collect);
    EXPECT_EQ(collect->level.maxCoinCount, 2);
}

TEST(ShareCode, RefusesEveryBadCodeWithOneLineSayingWhy) {
    const struct {
        std::string code;
        std::string mentions;
    } cases[] = {
        {"", "empty"},
        {"   ", "empty"},
        {"RXNjYXBl+TN8", "'+'"},          // the standard alphabet is not the code's
        {"RXNjYXBlCTN8NXw4CQ==", "'='"},  // nor is padding
        {"RXNjY!Bl", "'!'"},
        {"RXNjYXBlC", "cut short"},  // 4n+1 letters cannot come from bytes
        {"RXNjYXBl", "three"},       // "Escape" alone
        {ShareCode::Encode(MODE, STARS, std::string(LAYOUT) + "\tmore"), "three"},
        {ShareCode::Encode("Sideways", STARS, LAYOUT), "does not read"},
        {ShareCode::Encode(MODE, "3|5", LAYOUT), "does not read"},
        {ShareCode::Encode(MODE, STARS, "Player|3_3;Dragon|1_1;"), "does not read"},
        {ShareCode::Encode(MODE, STARS, "Player|3_3;Door|9_9;"), "does not fit"},
        {ShareCode::Encode(MODE, STARS, "Player|3_3;StaticBoard|3_3;"), "does not fit"},
        {"_w", "text"},  // the byte 0xFF is no UTF-8
        {std::string(ShareCode::MAX_CODE_LENGTH + 1, 'A'), "too long"},
    };
    for (const auto& c : cases) {
        auto level = ShareCode::Decode(c.code);
        ASSERT_FALSE(level) << c.code.substr(0, 40);
        EXPECT_NE(level.error().find(c.mentions), std::string::npos) << c.code.substr(0, 40) << ": " << level.error();
        EXPECT_EQ(level.error().find('\n'), std::string::npos);
    }
}
