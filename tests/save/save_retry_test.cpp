// A pass made while the progress cannot be written is not lost: it stays pending, the pause and quit
// notices and a short back-off try again, and it reaches the file once the disk takes it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "engine/app_lifecycle.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "frame/app_event_relay.h"
#include "save/game_data_handler.h"
#include "save/game_data_mgr.h"
#include "tests/save/save_env.h"

namespace {

// While it lives, no file may grow past a few bytes: a full disk, for every user (root included).
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &m_Old);
        m_OldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = m_Old;
        tiny.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        signal(SIGXFSZ, m_OldHandler);
    }

private:
    rlimit m_Old{};
    void (*m_OldHandler)(int) = nullptr;
};

class SaveRetryTest : public ::testing::Test {
protected:
    SaveRetryTest() {
        GameFrame::AppEventRelay::Install();
        engine::AppLifecycle::ResetState();
    }
    ~SaveRetryTest() override { engine::AppLifecycle::ResetState(); }

    static GameData& Progress() {
        GameDataMgr::Instance()->Init();
        return *GameDataMgr::Instance()->GetGameData();
    }
    static int LevelAfterRestart() {
        SaveEnv::Forget();
        return Progress().GetLevel();
    }

    SaveEnv m_Env;
    engine::ScopedLogCapture m_Log;
};

}  // namespace

TEST_F(SaveRetryTest, PassOnAFullDiskIsWrittenAtThePauseAfterSpaceComesBack) {
    GameDataMgr* mgr = GameDataMgr::Instance();
    Progress().OnLevelPassed(1, 3);
    {
        FullDisk full;
        Progress().OnLevelPassed(2, 3);
        EXPECT_TRUE(mgr->isSaveFailing());
        engine::AppLifecycle::Pause();  // still full: the pause tries and fails too
        EXPECT_TRUE(mgr->isSaveFailing());
        engine::AppLifecycle::Resume();
    }
    EXPECT_TRUE(mgr->isSaveFailing());
    engine::AppLifecycle::Pause();
    EXPECT_FALSE(mgr->isSaveFailing());
    EXPECT_EQ(LevelAfterRestart(), 2);
}

TEST_F(SaveRetryTest, QuitWritesWhatTheLastPassCouldNot) {
    {
        FullDisk full;
        Progress().OnLevelPassed(1, 2);
    }
    engine::AppLifecycle::Quit();
    EXPECT_FALSE(GameDataMgr::Instance()->isSaveFailing());
    EXPECT_EQ(LevelAfterRestart(), 1);
}

TEST_F(SaveRetryTest, RetriesOnABackOffThatGrowsUntilTheWriteGoesThrough) {
    GameDataMgr* mgr = GameDataMgr::Instance();
    const double first = GameDataMgr::FIRST_RETRY_SECONDS;
    {
        FullDisk full;
        Progress().OnLevelPassed(1, 1);
        mgr->RetryIfDue(10);                 // plans the first retry
        mgr->RetryIfDue(10 + first - 0.01);  // not yet
        size_t errors = m_Log->CountLevel(engine::LogLevel::Error);
        mgr->RetryIfDue(10 + first);  // tried, and failed again
        EXPECT_GT(m_Log->CountLevel(engine::LogLevel::Error), errors);
        errors = m_Log->CountLevel(engine::LogLevel::Error);
        mgr->RetryIfDue(10 + first + first);  // the wait has doubled: nothing yet
        EXPECT_EQ(m_Log->CountLevel(engine::LogLevel::Error), errors);
    }
    mgr->RetryIfDue(10 + first + first);
    EXPECT_TRUE(mgr->isSaveFailing());
    mgr->RetryIfDue(10 + first + 2 * first);
    EXPECT_FALSE(mgr->isSaveFailing());
    EXPECT_EQ(LevelAfterRestart(), 1);
}

TEST_F(SaveRetryTest, FolderThatIsAFileFailsEveryWriteAndSaysSo) {
    // The cache folder's place is taken by a file: every write fails, however often it is tried.
    std::filesystem::path cache = m_Env.folder() / "cache";
    std::filesystem::remove_all(cache);
    SaveEnv::WriteAll(cache.string(), "not a folder");
    GameDataMgr* mgr = GameDataMgr::Instance();
    Progress().OnLevelPassed(1, 3);
    EXPECT_TRUE(mgr->isSaveFailing());
    engine::AppLifecycle::Pause();
    engine::AppLifecycle::Quit();
    EXPECT_TRUE(mgr->isSaveFailing());
    EXPECT_EQ(Progress().GetLevel(), 1);  // the game plays on with the pass in memory
    EXPECT_TRUE(m_Log->Contains("cannot write " + mgr->filePath()));
}

// Where the data folder has a lasting copy (the browser's IndexedDB), a copy that the store refuses is
// a failed save as a full disk is: it is said, retried on the same back-off until the store takes it,
// and the first pass asks once for the copy to be kept for good.
TEST_F(SaveRetryTest, ALastingCopyThatIsRefusedIsAFailedSaveUntilItIsTaken) {
    int retries = 0, keeps = 0;
    engine::Storage::SetLastingCopy({.retry = [&] { ++retries; }, .keep = [&] { ++keeps; }});
    GameDataMgr* mgr = GameDataMgr::Instance();
    Progress().OnLevelPassed(1, 3);
    Progress().OnLevelPassed(2, 3);
    EXPECT_EQ(keeps, 1);
    EXPECT_FALSE(mgr->isSaveFailing());
    engine::Storage::ReportLastingCopy(false);
    EXPECT_TRUE(mgr->isSaveFailing());
    EXPECT_TRUE(m_Log->Contains("could not be kept in lasting storage"));
    // The back-off: planned at the first look, then 2 s, then 4 s more while the store still refuses.
    double t = 0;
    for (; t <= 1.9; t += 0.1) mgr->RetryIfDue(t);
    EXPECT_EQ(retries, 0);
    for (; t <= 2.2; t += 0.1) mgr->RetryIfDue(t);
    EXPECT_EQ(retries, 1);
    for (; t <= 5.9; t += 0.1) mgr->RetryIfDue(t);
    EXPECT_EQ(retries, 1);
    for (; t <= 6.5; t += 0.1) mgr->RetryIfDue(t);
    EXPECT_EQ(retries, 2);
    engine::Storage::ReportLastingCopy(true);
    EXPECT_FALSE(mgr->isSaveFailing());
    engine::Storage::SetLastingCopy({});
}
