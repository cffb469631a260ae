// Inputs the fuzzers found that once misbehaved, each read through the path the game uses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/log.h"
#include "save/game_data.h"
#include "save/serialize_helper.h"
#include "sdk/ads_settings.h"
#include "ui/ui_config.h"

namespace {

std::unique_ptr<GameData> FromJson(const std::string& json) {
    std::istringstream in(json);
    return SerializeHelper::DeserializeJson<GameData>(&in, false);
}

// A progress record whose numbers do not fit is read into the range the game shows, with a warning,
// never wrapped or converted out of range, and never thrown away (that would lock the player out).
TEST(FuzzFindingsTest, ProgressNumbersOutOfRangeAreReadIntoRange) {
    for (const char* json : {
             R"({"level":3,"levelDataList":[{"level":177777777777777777777,"star":3}]})",
             R"({"level":1e300,"levelDataList":[]})",
             R"({"level":4294967299,"levelDataList":[]})",
             R"({"level":-2147483649,"levelDataList":[]})",
             R"({"level":2,"levelDataList":[{"level":1,"star":-1e10}]})",
         }) {
        engine::ScopedLogCapture log;
        auto data = FromJson(json);
        ASSERT_NE(data, nullptr) << json;
        EXPECT_GE(log->CountLevel(engine::LogLevel::Warning), 1u) << json;
        EXPECT_FALSE(log->Contains("DeserializeJson Failed!")) << json;
        EXPECT_TRUE(data->level >= 0 && data->level <= 45) << json;
        for (const LevelData& entry : data->levelDataList) EXPECT_TRUE(entry.star >= 0 && entry.star <= 3) << json;
    }
    // The edges of an int still read as numbers; only the level selection's range moves them.
    auto edge = FromJson(R"({"level":45,"levelDataList":[{"level":-2147483648,"star":2.0}]})");
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->level, 45);
    EXPECT_EQ(edge->levelDataList.at(0).level, -2147483648);
    EXPECT_EQ(edge->levelDataList.at(0).star, 2);
}

// A panel list whose needCache is not a boolean once threw out of the parser and ended the game; it is
// one refused record now, like any other bad one.
TEST(FuzzFindingsTest, PanelListWithAWrongKindOfCacheFlagIsRefused) {
    std::string error;
    EXPECT_FALSE(UIConfig::Parse(R"({"uiConfigList":[{"id":"LogoPanel","path":"UI/LogoPanel","needCache":"yes"}]})",
                                 error));
    EXPECT_NE(error.find("needCache"), std::string::npos) << error;
    // A panel name with a line break in it is quoted on one line.
    EXPECT_FALSE(UIConfig::Parse("{\"uiConfigList\":[{\"id\":\"Main\\nPanel\",\"path\":\"UI/X\"}]}", error));
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// The --ads reason quotes the text it refuses; a line break in that text once split the one-line message.
TEST(FuzzFindingsTest, AdsTextWithALineBreakIsRefusedOnOneLine) {
    std::string error;
    EXPECT_FALSE(GameSDK::AdsSettings::Parse("outco\n\x01=failed", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

}  // namespace
