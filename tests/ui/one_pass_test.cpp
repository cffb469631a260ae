// One level start, one pass: the skip button pressed again, or after a pass, changes nothing; an ad
// watched to skip is that pass's ad; the star figure on the panel is the level manager's, from the start.
#include <fstream>

#include "sdk/analytics_service.h"
#include "tests/ui/screens_fixture.h"
#include "ui/main_game_panel.h"

namespace {

class OnePass : public ScreensTest {
protected:
    MainGamePanel* Play(int level) {
        EXPECT_TRUE(Levels()->StartLevel(level));
        if (!ui->IsPanelOpened(UIId::MainGamePanel)) ui->OpenPanel(UIId::MainGamePanel);
        Frame();
        return Panel<MainGamePanel>(UIId::MainGamePanel);
    }
    void Ads(const std::string& text) {
        std::string error;
        ASSERT_TRUE(GameSDK::AdsService::Instance().ApplySettings(text, error)) << error;
    }
    static int Analytics(const std::string& name) {
        std::ifstream in(GameSDK::AnalyticsService::Instance().filePath());
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find("\"event\":\"" + name + "\"") != std::string::npos;
        return n;
    }
    void ClosePassed() {
        if (ui->IsPanelOpened(UIId::LevelPassedPanel)) ui->ClosePanel(UIId::LevelPassedPanel);
    }
};

TEST_F(OnePass, SkipPressedAgainPassesOnce) {
    Ads("reward=none");
    Play(1);
    engine::ScopedLogCapture log;
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_SkipLevelBtn"));
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_SkipLevelBtn"));
    Run(0.6f);
    ASSERT_TRUE(ui->IsPanelOpened(UIId::LevelPassedPanel));
    ClosePassed();
    Levels()->OnLevelPassed();  // the door, or the skip once more, after the pass
    Run(0.6f);
    EXPECT_EQ(Analytics("LevelPassed1"), 1);
    EXPECT_FALSE(ui->IsPanelOpened(UIId::LevelPassedPanel)) << "no second panel";
    EXPECT_FALSE(log->Contains("Panel has been opened"));
    EXPECT_EQ(Levels()->passLevelCount(), 1);
}

TEST_F(OnePass, AnAdWatchedToSkipIsThatPasssAd) {
    // Two passes towards the next ad, then a skip through a rewarded ad (pressed twice while it runs).
    Ads("reward=none,interstitial=none");
    for (int level : {1, 2}) {
        Play(level);
        Levels()->OnLevelPassed();
        Run(0.6f);
        ClosePassed();
    }
    ASSERT_EQ(Levels()->passLevelCount(), 2);
    Ads("reward=ready,interstitial=ready,duration=2,outcome=finished");
    Play(3);
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_SkipLevelBtn"));
    ASSERT_TRUE(GameSDK::AdsService::Instance().isShowing());
    Run(0.5f);
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_SkipLevelBtn"));
    Run(1.6f);
    ASSERT_TRUE(Levels()->isLevelPassed());
    EXPECT_FALSE(GameSDK::AdsService::Instance().isShowing());
    Run(0.6f);
    EXPECT_TRUE(ui->IsPanelOpened(UIId::LevelPassedPanel));
    EXPECT_FALSE(GameSDK::AdsService::Instance().isShowing()) << "no second ad right after the skip's";
    EXPECT_EQ(Levels()->passLevelCount(), 0) << "the count towards the next ad starts again";
    EXPECT_EQ(Analytics("LevelPassRewardAd"), 0);
    EXPECT_EQ(Analytics("SkipRewardAd"), 1);
}

TEST_F(OnePass, TheStarFigureIsTheLevelManagersFromTheStart) {
    // Level 12: a half turn sends the hero up its column through the star above it.
    MainGamePanel* panel = Play(12);
    ASSERT_NE(panel, nullptr);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(panel->m_StarText->text(), "Star0") << round;
        ASSERT_TRUE(Click(UIId::MainGamePanel, "m_FlipBtn"));
        Run(2);
        EXPECT_EQ(Levels()->starCount(), 1) << round;
        EXPECT_EQ(panel->m_StarText->text(), "Star1") << round;
        ASSERT_TRUE(Click(UIId::MainGamePanel, "m_RestartBtn"));
        Frame();
        EXPECT_EQ(Levels()->starCount(), 0) << round;
    }
}

}  // namespace
