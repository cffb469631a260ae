// Inputs the fuzzers found that once misbehaved, each read through the path the game uses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/log.h"
#include "save/game_data.h"
#include "save/serialize_helper.h"

namespace {

std::unique_ptr<GameData> FromJson(const std::string& json) {
    std::istringstream in(json);
    return SerializeHelper::DeserializeJson<GameData>(&in, false);
}

// A progress record whose numbers do not fit the record's fields is damaged: it is refused with a
// message (the loader then starts a fresh record) instead of wrapping or converting out of range.
TEST(FuzzFindingsTest, ProgressNumbersOutOfRangeAreRefused) {
    for (const char* json : {
             R"({"level":3,"levelDataList":[{"level":177777777777777777777,"star":3}]})",
             R"({"level":1e300,"levelDataList":[]})",
             R"({"level":4294967299,"levelDataList":[]})",
             R"({"level":-2147483649,"levelDataList":[]})",
             R"({"level":2,"levelDataList":[{"level":1,"star":-1e10}]})",
         }) {
        engine::ScopedLogCapture log;
        EXPECT_EQ(FromJson(json), nullptr) << json;
        EXPECT_TRUE(log->Contains("out of range")) << json;
        EXPECT_TRUE(log->Contains("DeserializeJson Failed!")) << json;
    }
    // The edges themselves still read.
    auto edge = FromJson(R"({"level":2147483647,"levelDataList":[{"level":-2147483648,"star":2.0}]})");
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->level, 2147483647);
    EXPECT_EQ(edge->levelDataList.at(0).level, -2147483648);
    EXPECT_EQ(edge->levelDataList.at(0).star, 2);
}

}  // namespace
