// The level-passed panel: the stars pop in one after another, replay without a wipe, next level and
// home through it.
#include "ui/level_passed_panel.h"

#include "board/define.h"
#include "board/share_code.h"
#include "engine/clipboard.h"
#include "engine/input.h"
#include "engine/share.h"
#include "engine/ui/ui_layout.h"
#include "tests/ui/screens_fixture.h"
#include "ui/ending_panel.h"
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

// After the last level Next leads to the ending, with the whole game's stars; from there the level
// selection opens on the last chapter. Where the table has no next row, Next leads to the selection.
TEST_F(LevelPassedTest, NextAfterTheLastLevelLeadsToTheEndingAndThenTheSelection) {
    PassUpTo(Define::MAX_LEVEL - 1, 2);
    ASSERT_TRUE(Levels()->StartLevel(Define::MAX_LEVEL));
    Levels()->OnLevelPassed();
    Run(LevelMgr::PASS_FOLLOW_UP_DELAY + 0.02f);
    EXPECT_EQ(LevelPassedPanel::NextLevel(), 0);
    ASSERT_TRUE(Click(UIId::LevelPassedPanel, "m_NextBtn"));
    RunWipe();
    EXPECT_EQ(Open(), std::vector<UIId>{UIId::EndingPanel});
    EXPECT_EQ(Levels()->GetLevel(), Define::MAX_LEVEL) << "no level started";
    auto* ending = Panel<EndingPanel>(UIId::EndingPanel);
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->m_TitleText->text(), EndingPanel::TITLE);
    // 44 levels at two stars and the last at three (no moves made).
    EXPECT_EQ(ending->m_StarText->text(), "Stars 91 of 135");
    const int sounds = ButtonSounds();
    ASSERT_TRUE(Click(UIId::EndingPanel, "m_HomeBtn"));
    EXPECT_EQ(ButtonSounds(), sounds + 1);
    Frame();
    EXPECT_EQ(Open(), std::vector<UIId>{UIId::LevelSelectPanel});
    Frame();
    ASSERT_NE(Panel<LevelSelectPanel>(UIId::LevelSelectPanel), nullptr);
    EXPECT_EQ(Panel<LevelSelectPanel>(UIId::LevelSelectPanel)->scrollSnap()->currentPage(), Define::MAX_CHAPTER - 1);

    // Home on the last level's panel still goes straight to the selection.
    ui->ClosePanel(UIId::LevelSelectPanel);
    ASSERT_TRUE(Levels()->StartLevel(Define::MAX_LEVEL));
    Levels()->OnLevelPassed();
    Run(LevelMgr::PASS_FOLLOW_UP_DELAY + 0.02f);
    ASSERT_TRUE(Click(UIId::LevelPassedPanel, "m_HomeBtn"));
    RunWipe();
    EXPECT_EQ(Open(), std::vector<UIId>{UIId::LevelSelectPanel});

    // A table that ends early has no next level either.
    UseStuckLevel();
    ui->ClosePanel(UIId::LevelSelectPanel);
    ASSERT_TRUE(Levels()->StartLevel(1));
    EXPECT_EQ(LevelPassedPanel::NextLevel(), 0);
}

namespace {

class LevelPassedShareTest : public LevelPassedTest {
protected:
    ~LevelPassedShareTest() override {
        engine::Clipboard::SetWriter(nullptr);
        engine::Share::SetSharer(nullptr);
        LevelPassedPanel::SetPageAddress("");
    }
    static inline std::string s_Copied, s_SharedLink;
    static bool Copy(const std::string& text) {
        s_Copied = text;
        return true;
    }
    static bool Sheet(const std::string&, const std::string&, const std::string& link) {
        s_SharedLink = link;
        return true;
    }
    // A shared level passed, with its passed panel up.
    LevelPassedPanel* PassShared(const std::string& code) {
        auto decoded = ShareCode::Decode(code);
        EXPECT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_TRUE(Levels()->StartSharedLevel(decoded.value().level));
        Levels()->OnLevelPassed();
        Run(LevelMgr::PASS_FOLLOW_UP_DELAY + 0.02f);
        return Panel<LevelPassedPanel>(UIId::LevelPassedPanel);
    }
    std::string ShareLabel(LevelPassedPanel* p) {
        return p->m_ShareBtn->gameObject()->GetComponentInChildren<engine::Text>(true)->text();
    }
};

TEST_F(LevelPassedShareTest, ASharedLevelIsHandedOnAsTheSameLevel) {
    const std::string code = ShareCode::Encode("Collect", "2|4|6", "Player|3_3;Coin|0_3;Coin|6_3;");
    s_Copied.clear();
    s_SharedLink.clear();
    // The desktop program: no share sheet, the bare code to the clipboard (`--play CODE` opens it).
    engine::Clipboard::SetWriter(Copy);
    LevelPassedPanel* panel = PassShared(code);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->m_ShareBtn->gameObject()->activeSelf());
    ASSERT_TRUE(Click(UIId::LevelPassedPanel, "m_ShareBtn"));
    auto again = ShareCode::Decode(s_Copied);
    ASSERT_TRUE(again.ok()) << s_Copied;
    EXPECT_EQ(again.value().mode, "Collect");
    EXPECT_EQ(again.value().stars, "2|4|6");
    EXPECT_EQ(again.value().layout, "Player|3_3;Coin|0_3;Coin|6_3;");
    EXPECT_EQ(ShareLabel(panel), LevelPassedPanel::COPIED_LABEL);
    ui->ClosePanel(UIId::LevelPassedPanel);

    // The page: its own address with the code after #play=, through the share sheet where there is one.
    LevelPassedPanel::SetPageAddress("https://example.org/quarterturn/?x=1#play=OLDCODE");
    engine::Share::SetSharer(Sheet);
    panel = PassShared(code);
    ASSERT_TRUE(Click(UIId::LevelPassedPanel, "m_ShareBtn"));
    EXPECT_EQ(s_SharedLink, "https://example.org/quarterturn/?x=1#play=" + s_Copied);
    EXPECT_EQ(ShareLabel(panel), LevelPassedPanel::SHARE_LABEL);
}

TEST_F(LevelPassedShareTest, ALevelOfTheTableHasNoShareButton) {
    LevelPassedPanel* panel = Pass(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->m_ShareBtn->gameObject()->activeSelf());
    EXPECT_EQ(LevelPassedPanel::SharedCode(), "");
}

}  // namespace

namespace {

// A finger on a button of the panel in the first frame it is drawn presses that button: nothing of the
// panel's entrance (its stars still to come) swallows the tap.
TEST_F(LevelPassedTest, ATapInThePanelsFirstFrameIsTaken) {
    Levels()->StartLevel(1);
    Levels()->OnLevelPassed();
    while (!ui->IsPanelOpened(UIId::LevelPassedPanel)) Frame();
    auto* panel = Panel<LevelPassedPanel>(UIId::LevelPassedPanel);
    ASSERT_NE(panel, nullptr);
    world.System<engine::UILayoutSystem>().Refresh(world);
    engine::Vec2 at = panel->m_RestartBtn->gameObject()->GetComponent<engine::RectTransform>()->screenCenter();
    const unsigned long serial = Levels()->levelSerial();
    engine::InputState::QueueTouchBegin(3, at);
    Frame();
    Frame();
    engine::InputState::QueueTouchEnd(3, at);
    Frame();
    EXPECT_NE(Levels()->levelSerial(), serial) << "Replay took no tap";
    EXPECT_FALSE(ui->IsPanelOpened(UIId::LevelPassedPanel));
}

}  // namespace
