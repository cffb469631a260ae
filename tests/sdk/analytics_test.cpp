// Analytics events land as one JSON line each in the data folder's analytics file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/world.h"
#include "sdk/analytics_mgr.h"
#include "sdk/analytics_service.h"

using namespace GameSDK;

namespace {

std::vector<nlohmann::json> Lines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("qt_analytics_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        AnalyticsService::Instance().SetFolder(folder);
    }
    void TearDown() override {
        AnalyticsService::Instance().SetFolder(std::nullopt);
        std::filesystem::remove_all(folder);
    }
    engine::World world;
    std::filesystem::path folder;
};

TEST_F(AnalyticsTest, EachEventIsAppendedWithItsTime) {
    AnalyticsMgr::CustomEvent("LevelPassed" + std::to_string(12));
    world.RunFor(1.5f);
    AnalyticsMgr::CustomEvent("LevelPassRewardAd");
    auto lines = Lines(folder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "LevelPassed12");
    EXPECT_DOUBLE_EQ(lines[0]["time"].get<double>(), 0.0);
    EXPECT_EQ(lines[1]["event"], "LevelPassRewardAd");
    EXPECT_NEAR(lines[1]["time"].get<double>(), 1.5, 0.02);
    EXPECT_TRUE(lines[1]["utc"].is_string());
}

TEST_F(AnalyticsTest, UnwritableFolderIsLoggedAndPlayGoesOn) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "blocker") << "x";
    AnalyticsService::Instance().SetFolder(folder / "blocker");
    engine::ScopedLogCapture log;
    EXPECT_FALSE(AnalyticsService::Instance().CustomEvent("SkipRewardAd"));
    EXPECT_TRUE(log->Contains("Analytics: cannot write"));
    AnalyticsMgr::CustomEvent("SkipRewardAd");
}

}  // namespace
