// "Today" on the level selection: it opens the level of the day, which plays like any level (hints,
// undo, teaching) but without a skip; its pass goes into the day's own record with its own analytics
// event and counts towards the next ad; the selection then shows the day's rating and the streak.
#include <fstream>

#include "board/daily_mgr.h"
#include "save/daily_data_mgr.h"
#include "sdk/analytics_service.h"
#include "tests/ui/screens_fixture.h"
#include "ui/btn_today.h"
#include "ui/level_passed_panel.h"
#include "ui/main_game_panel.h"
#include "ui/teaching_card.h"

namespace {

class TodayTest : public ScreensTest {
protected:
    static int Analytics(const std::string& prefix) {
        std::ifstream in(GameSDK::AnalyticsService::Instance().filePath());
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find("\"event\":\"" + prefix) != std::string::npos;
        return n;
    }
    BtnToday* Today() {
        engine::GameObject* go = Find(UIId::LevelSelectPanel, BtnToday::OBJECT_NAME);
        return go ? go->GetComponent<BtnToday>() : nullptr;
    }
    std::string Streak() { return Today()->m_StreakText->text(); }
    int StarsShown() {
        int n = 0;
        for (engine::GameObject* star : Today()->m_StarList) n += star->activeSelf();
        return n;
    }
    // Plays the moves as the buttons do, each to its end.
    void Play(const std::vector<TurnMove>& moves) {
        for (TurnMove m : moves) {
            if (m == TurnMove::Half)
                Levels()->FlipGrid();
            else
                Levels()->RotateGrid(m == TurnMove::Clockwise);
            Run(1.2f);
        }
    }
};

TEST_F(TodayTest, OpensTheDaysLevelWhichPlaysLikeAnyLevelButHasNoSkip) {
    const DailyLevel* day = DailyMgr::Instance()->MakeNow(TODAY);
    ASSERT_NE(day, nullptr);
    OpenSelection(1);
    EXPECT_EQ(Streak(), "Start a streak");
    EXPECT_EQ(StarsShown(), 0);
    ASSERT_TRUE(Click(UIId::LevelSelectPanel, BtnToday::OBJECT_NAME));
    RunWipe();

    ASSERT_TRUE(Levels()->isDailyLevel());
    EXPECT_EQ(Levels()->dailyDay(), TODAY);
    EXPECT_EQ(Levels()->configStarMoveCount()[0], day->optimum);
    auto* panel = Panel<MainGamePanel>(UIId::MainGamePanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_LevelText->text(), "Today");
    EXPECT_FALSE(panel->m_SkipLevelBtn->gameObject()->activeSelf()) << "no skip on the day's level";
    EXPECT_TRUE(panel->m_TeachingCard->isShowing()) << "what the level brings is taught as on any level";
    EXPECT_EQ(Levels()->GetHintNow(), HintOfMove(day->solution.front()));

    // A wrong turn taken back, then the shortest way.
    Levels()->RotateGrid(day->solution.front() != TurnMove::Clockwise);
    Run(1.2f);
    ASSERT_TRUE(Levels()->Undo());
    Run(0.5f);
    EXPECT_EQ(Levels()->GetMoveCount(), 0);
    Play(day->solution);
    ASSERT_TRUE(Levels()->isLevelPassed());
    Run(1.f);

    const DayData* record = DailyDataMgr::Instance()->GetDailyData()->GetDayData(TODAY);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->star, 3);
    EXPECT_TRUE(Progress().levelDataList.empty()) << "the 45 levels' progress is not the day's";
    EXPECT_EQ(Analytics("DailyPassed" + std::to_string(TODAY) + "\""), 1);
    EXPECT_EQ(Analytics("LevelPassed"), 0);
    EXPECT_EQ(Levels()->passLevelCount(), 1) << "it counts towards the next ad like any pass";

    auto* passed = Panel<LevelPassedPanel>(UIId::LevelPassedPanel);
    ASSERT_NE(passed, nullptr);
    EXPECT_EQ(passed->m_TitleText->text(), "Today passed!");
    EXPECT_FALSE(passed->m_NextBtn->gameObject()->activeSelf()) << "nothing follows it but tomorrow";
    EXPECT_TRUE(passed->m_ShareBtn->gameObject()->activeSelf()) << "its share code goes out like a shared level's";
    EXPECT_EQ(LevelPassedPanel::SharedCode(), DailyMgr::ShareCodeOf(*day));

    ASSERT_TRUE(Click(UIId::LevelPassedPanel, "m_HomeBtn"));
    RunWipe();
    ASSERT_NE(Today(), nullptr);
    EXPECT_EQ(Streak(), "1 day in a row");
    EXPECT_EQ(StarsShown(), 3);
}

TEST_F(TodayTest, ATapBeforeTheLevelIsReadyWaitsForItThenStartsIt) {
    OpenSelection(1);
    ASSERT_TRUE(Click(UIId::LevelSelectPanel, BtnToday::OBJECT_NAME));
    EXPECT_TRUE(Today()->isWaiting());
    EXPECT_EQ(Streak(), BtnToday::MAKING_TEXT);
    EXPECT_TRUE(DailyMgr::Instance()->IsMaking(TODAY));
    // Nothing moves while the making has no frames of its own.
    Run(0.5f);
    EXPECT_TRUE(ui->IsPanelOpened(UIId::LevelSelectPanel));
    EXPECT_FALSE(ui->IsPanelOpened(UIId::UIClipPanel));
    // The play world gives it a share of every frame; a second tap while it waits starts nothing more.
    int frames = 0;
    for (; frames < 2000 && !Levels()->isDailyLevel(); ++frames) {
        DailyMgr::Instance()->Update();
        if (frames == 1) Click(UIId::LevelSelectPanel, BtnToday::OBJECT_NAME);
        Frame();
    }
    ASSERT_TRUE(Levels()->isDailyLevel()) << "still waiting after " << frames << " frames";
    EXPECT_EQ(Levels()->dailyDay(), TODAY);
}

TEST_F(TodayTest, TheStreakBesideTodayCountsTheDaysInARow) {
    struct Case {
        std::vector<int> passed;
        const char* streak;
        int stars;
    } cases[] = {
        {{TODAY - 2, TODAY - 1}, "2 days in a row", 0},
        {{TODAY - 2, TODAY - 1, TODAY}, "3 days in a row", 2},
        {{TODAY - 3, TODAY}, "1 day in a row", 2},
        {{TODAY - 2}, "Start a streak", 0},
    };
    for (const Case& c : cases) {
        DataClassHandler<DailyData>::Unload();
        std::filesystem::remove(DataClassHandler<DailyData>::dataFilePath());
        DailyDataMgr::Instance()->Init();
        for (int d : c.passed) DailyDataMgr::Instance()->GetDailyData()->OnDayPassed(d, 2);
        OpenSelection(1);
        EXPECT_EQ(Streak(), c.streak);
        EXPECT_EQ(StarsShown(), c.stars);
        ui->ClosePanel(UIId::LevelSelectPanel);
        Frame();
    }
}

}  // namespace
