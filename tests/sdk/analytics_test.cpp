// Analytics events land as one JSON line each in the data folder's analytics file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/world.h"
#include "sdk/analytics_mgr.h"
#include "sdk/analytics_service.h"

using namespace GameSDK;

namespace {

// Reads a file of one JSON value per line. The parser throws on a line that is not whole JSON, so
// a torn line fails the test that calls this. A missing file gives an empty list.
std::vector<nlohmann::json> Lines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seed and the test name make the folder's name. It is removed but not created here,
        // so the service has to make it when the first event is written.
        folder = std::filesystem::temp_directory_path() /
                 ("qt_analytics_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        AnalyticsService::Instance().SetFolder(folder);
    }
    void TearDown() override {
        // The service is a singleton, so the folder override is cleared before the folder goes;
        // otherwise later events would still be sent there.
        AnalyticsService::Instance().SetFolder(std::nullopt);
        std::filesystem::remove_all(folder);
    }
    engine::World world;
    std::filesystem::path folder;
};

TEST_F(AnalyticsTest, EachEventIsAppendedWithItsTime) {
    AnalyticsMgr::CustomEvent("LevelPassed" + std::to_string(12));
    // The time field follows the world's clock: 0 for the event sent before any frame, about 1.5
    // after this run. The tolerance allows for whole frames.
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
    // A plain file stands where the folder should be, so no file can be created beneath it,
    // whatever rights the user has.
    AnalyticsService::Instance().SetFolder(folder / "blocker");
    engine::ScopedLogCapture log;
    EXPECT_FALSE(AnalyticsService::Instance().CustomEvent("SkipRewardAd"));
    EXPECT_TRUE(log->Contains("Analytics: cannot write"));
    // This call returns nothing to check; the point is that it comes back without throwing.
    AnalyticsMgr::CustomEvent("SkipRewardAd");
}

// The file is the player's own: a link planted at its name is not followed, it is made 0600 whatever the
// umask, and the folders made for it are owner-only.
TEST_F(AnalyticsTest, FileIsPrivateAndNeverReachedThroughALink) {
    // With a umask of 0 nothing is masked out of the requested modes, so the 0600 and 0700 checked
    // below must come from the service itself.
    const mode_t oldMask = ::umask(0);
    AnalyticsService::Instance().SetFolder(folder / "new" / "deeper");
    EXPECT_TRUE(AnalyticsService::Instance().CustomEvent("LevelPassed1"));
    ::umask(oldMask);
    struct stat info {};
    ASSERT_EQ(::stat((folder / "new" / "deeper" / "analytics.jsonl").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // SetUp left no folder behind, so all three levels were made by the service, not just the last
    // one.
    for (auto dir : {folder, folder / "new", folder / "new" / "deeper"}) {
        ASSERT_EQ(::stat(dir.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << dir;
    }

    AnalyticsService::Instance().SetFolder(folder);
    const std::filesystem::path victim = folder / "victim.txt";
    std::ofstream(victim) << "keep me";
    // Appending through this link would change the victim file. The event must be refused and
    // logged, and the victim's text must stay as it was.
    std::filesystem::create_symlink(victim, folder / "analytics.jsonl");
    engine::ScopedLogCapture log;
    EXPECT_FALSE(AnalyticsService::Instance().CustomEvent("LevelPassed2"));
    EXPECT_TRUE(log->Contains("Analytics: cannot write"));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
}

TEST_F(AnalyticsTest, LongFileIsRotatedAndAHalfLineIsNeverLeft) {
    AnalyticsService& service = AnalyticsService::Instance();
    // Six events do not fit in 200 bytes, so at least one rotation takes place. The size check
    // leaves 100 bytes of slack for a line that crosses the limit.
    service.SetMaxBytes(200);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(service.CustomEvent("LevelPassed" + std::to_string(i)));
    const auto path = folder / "analytics.jsonl";
    auto older = path;
    // On a path, += joins text without a separator, giving analytics.jsonl.1 beside the current
    // file.
    older += ".1";
    EXPECT_LE(std::filesystem::file_size(path), 200u + 100u);
    EXPECT_TRUE(std::filesystem::exists(older));
    EXPECT_EQ(Lines(path).back()["event"], "LevelPassed5");
    // Put back before the next part, so that the write meets the file-size limit and not another
    // rotation; the singleton would also carry the small limit into later tests.
    service.SetMaxBytes(AnalyticsService::MAX_BYTES);

    // A file-size limit below the next line: the write fails as a write, the game is not killed, and the
    // file keeps only whole lines.
    const auto before = std::filesystem::file_size(path);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    // Ten bytes leave room for only the start of a line, so a partial write is possible and has to
    // be cut back to the old size. The test does not ignore SIGXFSZ, whose default action ends the
    // process, so the service has to cope with it.
    tight.rlim_cur = before + 10;
    setrlimit(RLIMIT_FSIZE, &tight);
    engine::ScopedLogCapture log;
    bool written = service.CustomEvent("LevelPassed6");
    // The limit holds for the whole process, so it is lifted before the checks, which may write
    // output of their own. Only the soft limit was lowered, so it can be raised again without
    // privileges.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(written);
    EXPECT_EQ(std::filesystem::file_size(path), before);
    EXPECT_TRUE(log->Contains("Analytics: cannot write"));
    for (const auto& line : Lines(path)) EXPECT_TRUE(line.contains("event"));
}

}  // namespace

// A file that ends inside a line (a write cut off by a crash): the next event starts a line of its own,
// so every line after the torn one reads.
TEST_F(AnalyticsTest, AnEventAfterATornLineStartsAFreshLine) {
    std::filesystem::create_directories(folder);
    // One whole line, then a second with neither its end nor a newline.
    std::ofstream(folder / "analytics.jsonl", std::ios::binary) << "{\"event\":\"LevelPassed1\"}\n{\"event\":\"Lev";
    EXPECT_TRUE(AnalyticsService::Instance().CustomEvent("LevelPassed2"));
    EXPECT_TRUE(AnalyticsService::Instance().CustomEvent("LevelPassed3"));
    // Read as plain text, because Lines would throw on the torn line.
    std::ifstream in(folder / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The whole line, the torn one left as it was, and the two new events. Without the added
    // newline the first new event would be glued to the torn text and lost with it.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "{\"event\":\"Lev");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "LevelPassed2");
    EXPECT_EQ(nlohmann::json::parse(lines[3])["event"], "LevelPassed3");
}
