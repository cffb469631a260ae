// Inputs the fuzzers found that once misbehaved, each read through the path the game uses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/command_line.h"
#include "board/layout_reader.h"
#include "engine/log.h"
#include "save/game_data.h"
#include "save/serialize_helper.h"
#include "sdk/ads_settings.h"
#include "tables/txt_reader.h"
#include "toolbox/data_record_default.h"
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
    EXPECT_FALSE(
        UIConfig::Parse(R"({"uiConfigList":[{"id":"LogoPanel","path":"UI/LogoPanel","needCache":"yes"}]})", error));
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

// Every reader of the game's input takes the same numbers: once the table, the layout, the stored
// settings and the command line each had rules of their own ("+-1" read as -1 in one, " 7" was refused
// in another, "1e40" became infinity).
TEST(FuzzFindingsTest, EveryReaderTakesTheSameNumbers) {
    struct {
        const char* text;
        bool number;  // as a whole number
        int value;
    } cases[] = {{"7", true, 7},    {" 7 ", true, 7},   {"+7", true, 7},
                 {"+-1", false, 0}, {"1e40", false, 0}, {"7x", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TxtReader::ParseInt(c.text), c.number ? c.value : 0);
        auto stars = LayoutReader::ReadStarMoveCount(std::string(c.text) + "|8|9");
        EXPECT_EQ(stars.ok(), c.number);
        DataRecord_Default record;
        record.SetString("n", c.text);
        EXPECT_EQ(record.GetInt("n", -5), c.number ? c.value : 0);
        CommandLineResult line = ParseCommandLine({"--fps", c.text});
        EXPECT_EQ(line.error.empty(), c.number);
    }
    EXPECT_EQ(TxtReader::ParseFloat("1e40"), 0.f);
    DataRecord_Default record;
    record.SetString("f", "1e40");
    EXPECT_EQ(record.GetFloat("f", 1.f), 0.f);
}
