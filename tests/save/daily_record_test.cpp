// The record of the level of the day: its own file beside the progress, the best rating of each day, the
// streak of days in a row, and the progress file's rules (enciphered, written at once, survives a
// restart, a damaged file kept aside, odd numbers read into range).
#include <gtest/gtest.h>

#include "engine/log.h"
#include "save/daily_data_mgr.h"
#include "save/encrypt_util.h"
#include "save/serialize_helper.h"
#include "tests/save/save_env.h"

namespace {

class DailyRecordTest : public ::testing::Test {
protected:
    static DailyData& Record() {
        DailyDataMgr::Instance()->Init();
        return *DailyDataMgr::Instance()->GetDailyData();
    }
    static std::string Path() { return DataClassHandler<DailyData>::dataFilePath(); }
    static std::string Json(const DailyData& d) { return SerializeHelper::ToJsonText(d); }

    SaveEnv m_Env;
};

TEST_F(DailyRecordTest, KeepsTheBestRatingOfEachDayInItsOwnFile) {
    EXPECT_EQ(DailyDataMgr::Instance()->GetDailyData(), nullptr) << "nothing before Init";
    DailyData& record = Record();
    EXPECT_EQ(Json(record), R"({"dayDataList":[]})");
    // A poorer replay keeps the better pass; a better one raises it; days stay in order.
    for (auto [day, star] : {std::pair{20813, 2}, {20813, 1}, {20812, 0}, {20813, 3}, {20812, 1}})
        EXPECT_TRUE(record.OnDayPassed(day, star));
    EXPECT_EQ(Json(record), R"({"dayDataList":[{"day":20812,"star":1},{"day":20813,"star":3}]})");
    ASSERT_NE(record.GetDayData(20813), nullptr);
    EXPECT_EQ(record.GetDayData(20814), nullptr);

    // Written at once, enciphered, and not where the progress of the 45 levels goes.
    const std::string bytes = SaveEnv::ReadAll(Path());
    EXPECT_EQ(SerializeHelper::Decipher(bytes), Json(record));
    EXPECT_EQ(bytes.find("dayDataList"), std::string::npos);
    EXPECT_NE(Path(), DataClassHandler<GameData>::dataFilePath());
    GameDataMgr::Instance()->Init();
    EXPECT_EQ(GameDataMgr::Instance()->GetGameData()->levelDataList.size(), 0u);

    // A restart reads the same record back.
    SaveEnv::Forget();
    EXPECT_EQ(Json(Record()), R"({"dayDataList":[{"day":20812,"star":1},{"day":20813,"star":3}]})");
}

TEST_F(DailyRecordTest, TheStreakCountsDaysInARowUpToToday) {
    struct Case {
        std::vector<int> passed;
        int today;
        int streak;
    } cases[] = {
        {{}, 100, 0},
        {{100}, 100, 1},
        {{99}, 100, 1},  // yesterday's streak lives on until today is over
        {{98}, 100, 0},  // a day missed ends it
        {{97, 98, 99, 100}, 100, 4},
        {{95, 96, 98, 99}, 100, 2},  // only the days since the last gap
        {{99, 100, 101}, 100, 2},    // a day looked at ahead does not count before it comes
        {{0}, 0, 1},
    };
    for (const Case& c : cases) {
        SaveEnv::Forget();
        std::filesystem::remove(Path());
        DailyData& record = Record();
        for (int day : c.passed) record.OnDayPassed(day, 3);
        std::string days;
        for (int d : c.passed) days += std::to_string(d) + " ";
        EXPECT_EQ(record.Streak(c.today), c.streak) << "passed " << days << "today " << c.today;
    }
}

// A file that cannot be read may still hold the player's days: it is moved aside before the fresh
// record's first save, as the progress file is.
TEST_F(DailyRecordTest, DamagedFileIsKeptAsideAndAFreshRecordStarts) {
    Record().OnDayPassed(20812, 3);
    const std::string good = SaveEnv::ReadAll(Path());
    const std::string cases[] = {
        good.substr(0, good.size() - 1),
        EncryptUtil::AesStr(R"({"dayDataList":[]})", "other-key-text", "brumvelotad"),
        "not base64 at all",
    };
    int kept = 0;
    for (const std::string& bytes : cases) {
        SaveEnv::Forget();
        SaveEnv::WriteAll(Path(), bytes);
        engine::ScopedLogCapture log;
        DailyData& record = Record();
        EXPECT_EQ(Json(record), R"({"dayDataList":[]})");
        const std::string aside = Path() + ".damaged" + (kept ? "-" + std::to_string(kept + 1) : "");
        EXPECT_TRUE(log->Contains("it was kept as " + aside)) << bytes;
        record.OnDayPassed(20813, 1);
        EXPECT_EQ(SaveEnv::ReadAll(aside), bytes);
        ++kept;
    }
}

TEST_F(DailyRecordTest, OddNumbersAndRepeatsAreReadIntoShape) {
    struct Case {
        const char* json;
        const char* read;
        bool warned;
    } cases[] = {
        {R"({"dayDataList":[{"day":5,"star":2}]})", R"({"dayDataList":[{"day":5,"star":2}]})", false},
        {R"({"dayDataList":[{"day":7,"star":9},{"day":-1,"star":1},{"day":1e20,"star":1}]})",
         R"({"dayDataList":[{"day":7,"star":3}]})", true},
        {R"({"dayDataList":[{"day":9,"star":1},{"day":3,"star":2},{"day":9,"star":3}]})",
         R"({"dayDataList":[{"day":3,"star":2},{"day":9,"star":3}]})", true},
        {R"({})", R"({"dayDataList":[]})", false},
    };
    for (const Case& c : cases) {
        SaveEnv::Forget();
        std::filesystem::create_directories(DataClassHandler<DailyData>::persistentDataPath4Recorder());
        SaveEnv::WriteAll(Path(), SerializeHelper::Encipher(c.json));
        engine::ScopedLogCapture log;
        DailyData& record = Record();
        EXPECT_EQ(Json(record), c.read) << c.json;
        EXPECT_EQ(log->CountLevel(engine::LogLevel::Warning) > 0, c.warned) << c.json;
        EXPECT_EQ(record.GetIsDataDirty(), c.warned) << c.json;
    }
}

TEST_F(DailyRecordTest, TenYearsOfDaysAreKeptAndTheOldestGoFirst) {
    DailyData& record = Record();
    for (int day = 1; day <= static_cast<int>(DailyData::MAX_DAYS) + 5; ++day) record.dayDataList.emplace_back(day, 1);
    record.OnDayPassed(DailyData::MAX_DAYS + 6, 2);
    EXPECT_EQ(record.dayDataList.size(), DailyData::MAX_DAYS);
    EXPECT_EQ(record.dayDataList.front().day, 7);
    SaveEnv::Forget();
    DailyData& again = Record();
    EXPECT_EQ(again.dayDataList.size(), DailyData::MAX_DAYS);
    EXPECT_EQ(again.Streak(DailyData::MAX_DAYS + 6), static_cast<int>(DailyData::MAX_DAYS));
}

}  // namespace

namespace {

// A record of the days that cannot be written is kept in memory and written by the progress's back-off
// once the folder takes it again.
TEST_F(DailyRecordTest, AFailedWriteIsRetriedOnTheBackOffUntilItGoesThrough) {
    const std::filesystem::path cache = m_Env.folder() / "cache";
    std::filesystem::remove_all(cache);
    SaveEnv::WriteAll(cache.string(), "not a folder");
    DailyDataMgr* mgr = DailyDataMgr::Instance();
    engine::ScopedLogCapture log;
    EXPECT_FALSE(Record().OnDayPassed(20812, 2));
    EXPECT_TRUE(mgr->isSaveFailing());
    EXPECT_NE(Record().GetDayData(20812), nullptr) << "the pass stays in memory";
    mgr->RetryIfDue(0);    // plans the first retry
    mgr->RetryIfDue(1.9);  // not yet
    EXPECT_TRUE(mgr->isSaveFailing());
    std::filesystem::remove(cache);
    mgr->RetryIfDue(2.0);
    EXPECT_FALSE(mgr->isSaveFailing());
    SaveEnv::Forget();
    EXPECT_EQ(Json(Record()), R"({"dayDataList":[{"day":20812,"star":2}]})");
}

}  // namespace
