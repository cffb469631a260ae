// The level-passed panel: the stars pop in one after another, replay without a wipe, next level and
// home through it.
#include "ui/level_passed_panel.h"

#include "board/define.h"
#include "tests/ui/screens_fixture.h"
#include "ui/level_select_panel.h"
#include "ui/main_game_panel.h"

namespace {

class LevelPassedTest : public ScreensTest {
protected:
    // Passes level 1 after `turns` turns and lets the panel appear.
    LevelPassedPanel* Pass(int turns) {
        EXPECT_TRUE(Levels()->StartLevel(1));
        for (int i = 0; i < turns; ++i) {
            Levels()->RotateGrid(i % 2 == 0);
            Run(1.2f);
        }
        Levels()->OnLevelPassed();
        Run(LevelMgr::PASS_FOLLOW_UP_DELAY + 0.02f);  // first load completes in the frame after the request
        return Panel<LevelPassedPanel>(UIId::LevelPassedPanel);
    }
    int Visible(LevelPassedPanel* p) {
        int n = 0;
        for (auto* s : p->m_StarList) n += s->activeSelf();
        return n;
    }
};

TEST_F(LevelPassedTest, EarnedStarsAppearHalfASecondApart) {
    LevelPassedPanel* panel = Pass(0);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(Levels()->GetStar(), 3);
    EXPECT_EQ(Visible(panel), 0);
    EXPECT_FLOAT_EQ(panel->m_StarList[0]->transform().localScale().x, LevelPassedPanel::STAR_START_SCALE);
    for (int expected : {1, 2, 3}) {
        Run(0.5f);
        EXPECT_EQ(Visible(panel), expected);
    }
    Run(0.4f);
    for (auto* s : panel->m_StarList) EXPECT_FLOAT_EQ(s->transform().localScale().x, 1);
}

TEST_F(LevelPassedTest, NoStarsEarnedShowsNone) {
    UseStuckLevel();
    LevelPassedPanel* panel = Pass(8);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(Levels()->GetStar(), 0);
    Run(2);
    EXPECT_EQ(Visible(panel), 0);
}

TEST_F(LevelPassedTest, ReplayClosesAtOnceAndRestartsWithoutAWipeEvenMidAnimation) {
    LevelPassedPanel* panel = Pass(0);
    ASSERT_NE(panel, nullptr);
    Run(0.6f);
    ASSERT_TRUE(Click(UIId::LevelPassedPanel, "m_RestartBtn"));
    EXPECT_FALSE(ui->IsPanelOpened(UIId::LevelPassedPanel));
    EXPECT_FALSE(ui->IsPanelOpened(UIId::UIClipPanel) || ui->IsPanelLoading(UIId::UIClipPanel));
    EXPECT_EQ(Levels()->GetLevel(), 1);
    EXPECT_FALSE(Levels()->isLevelPassed());
    EXPECT_EQ(ButtonSounds(), 1);
    Run(2);  // the pending star steps went with the panel
}

TEST_F(LevelPassedTest, HomeOpensTheSelectionOnTheChapterAfterThePassedLevel) {
    LevelPassedPanel* panel = Pass(0);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Click(UIId::LevelPassedPanel, "m_HomeBtn"));
    RunWipe();
    EXPECT_EQ(Open(), std::vector<UIId>{UIId::LevelSelectPanel});
    EXPECT_EQ(Panel<LevelSelectPanel>(UIId::LevelSelectPanel)->scrollSnap()->currentPage(), 0);

    // After level 18 the selection shows chapter 3.
    ui->ClosePanel(UIId::LevelSelectPanel);
    Levels()->StartLevel(18);
    ui->OpenPanel(UIId::LevelPassedPanel);
    Panel<LevelPassedPanel>(UIId::LevelPassedPanel)->OnCalled();
    Frame();
    ASSERT_NE(Panel<LevelSelectPanel>(UIId::LevelSelectPanel), nullptr);
    EXPECT_EQ(Panel<LevelSelectPanel>(UIId::LevelSelectPanel)->scrollSnap()->currentPage(), 2);
    EXPECT_FALSE(ui->IsPanelOpened(UIId::LevelPassedPanel));
}

}  // namespace

// Next goes on to the following level through one wipe: the passed panel closes under the covered
// screen and the in-game panel shows the new level. A second press during the wipe starts no other.
TEST_F(LevelPassedTest, NextStartsTheFollowingLevelThroughOneWipe) {
    ASSERT_NE(Pass(0), nullptr);
    ui->OpenPanel(UIId::MainGamePanel);
    Frame();
    ASSERT_TRUE(Click(UIId::LevelPassedPanel, "m_NextBtn"));
    Frame();
    ASSERT_TRUE(ui->IsPanelOpened(UIId::UIClipPanel));
    engine::GameObject* wipe = ui->GetPanel(UIId::UIClipPanel);
    Click(UIId::LevelPassedPanel, "m_NextBtn");  // the wipe covers it, or it is gone: either way no second wipe
    Frame();
    EXPECT_EQ(ui->GetPanel(UIId::UIClipPanel), wipe);
    RunWipe();
    EXPECT_EQ(Open(), std::vector<UIId>{UIId::MainGamePanel});
    EXPECT_EQ(Levels()->GetLevel(), 2);
    EXPECT_FALSE(Levels()->isLevelPassed());
    EXPECT_EQ(Panel<MainGamePanel>(UIId::MainGamePanel)->m_LevelText->text(), "Level2");
    EXPECT_EQ(Progress().GetLevel(), 1) << "the pass of level 1 stays stored";
}

// After the last level, and where the table has no next row, Next leads to the level selection.
TEST_F(LevelPassedTest, NextAfterTheLastLevelLeadsToTheSelection) {
    PassUpTo(Define::MAX_LEVEL - 1);
    ASSERT_TRUE(Levels()->StartLevel(Define::MAX_LEVEL));
    Levels()->OnLevelPassed();
    Run(LevelMgr::PASS_FOLLOW_UP_DELAY + 0.02f);
    EXPECT_EQ(LevelPassedPanel::NextLevel(), 0);
    ASSERT_TRUE(Click(UIId::LevelPassedPanel, "m_NextBtn"));
    RunWipe();
    EXPECT_EQ(Open(), std::vector<UIId>{UIId::LevelSelectPanel});
    EXPECT_EQ(Levels()->GetLevel(), Define::MAX_LEVEL) << "no level started";
    Frame();
    EXPECT_EQ(Panel<LevelSelectPanel>(UIId::LevelSelectPanel)->scrollSnap()->currentPage(), Define::MAX_CHAPTER - 1);

    // A table that ends early has no next level either.
    UseStuckLevel();
    ui->ClosePanel(UIId::LevelSelectPanel);
    ASSERT_TRUE(Levels()->StartLevel(1));
    EXPECT_EQ(LevelPassedPanel::NextLevel(), 0);
}
