// Frames of the real screens through the software renderer, written to docs/screenshots/ for review:
// the level selection, a level in play, the wipe half closed and the level-passed panel; and a board
// half-way through a quarter turn on a 1080 x 1920 phone screen.
#include <gtest/gtest.h>

#include "board/define.h"
#include "board/share_code.h"
#include "content/board_camera_fit.h"
#include "engine/render/software/software_renderer.h"
#include "engine/screen.h"
#include "tests/ui/screens_fixture.h"
#include "ui/btn_level.h"
#include "ui/btn_today.h"
#include "ui/main_game_panel.h"
#include "ui/teaching_card.h"
#include "ui/ui_clip_image.h"
#include "ui/ui_clip_panel.h"

namespace {

class ScreenshotTest : public ScreensTest {
protected:
    void Shot(const std::string& name) {
        renderer.Render(world);
        std::string dir = std::string(QT_SOURCE_DIR) + "/docs/screenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(renderer.SaveScreenshot(dir + "/" + name));
    }
    engine::SoftwareRenderer renderer{540, 960};
};

// The camera of the game, which keeps the turning board on screen.
void FitCamera(engine::World& world) { world.Find("Main Camera")->AddComponent<BoardCameraFit>(); }

// "Today" beside the streak of a player who passed the two days before, and the day's level itself.
TEST_F(ScreenshotTest, TheLevelOfTheDay) {
    if (!renderer.ok()) GTEST_SKIP() << "no software renderer";
    FitCamera(world);
    PassUpTo(3);
    PlayTwoDaysAndMakeToday();
    if (HasFatalFailure()) return;
    OpenSelection(1);
    Run(0.5f);
    Shot("today.png");

    ASSERT_TRUE(TeachingMgr::Instance()->EnsureTable());
    for (const auto& row : TDTeachingTable::dataList()) TeachingMgr::Instance()->MarkSeen(row->topic());
    ASSERT_TRUE(Click(UIId::LevelSelectPanel, BtnToday::OBJECT_NAME));
    RunWipe();
    Run(0.5f);
    ASSERT_TRUE(Levels()->isDailyLevel());
    Shot("day-level.png");
}

TEST_F(ScreenshotTest, TheFourMainScreens) {
    if (!renderer.ok()) GTEST_SKIP() << "no software renderer";
    FitCamera(world);
    Progress().OnLevelPassed(1, 3);
    Progress().OnLevelPassed(2, 2);
    Progress().OnLevelPassed(3, 1);
    OpenSelection(1);
    Run(0.5f);
    Shot("level-select.png");

    ASSERT_TRUE(TeachingMgr::Instance()->EnsureTable());
    ASSERT_TRUE(Click(UIId::LevelSelectPanel, BtnLevel::ObjectName(4)));
    Frame();
    auto* clip = world.FindObjectOfType<UIClipImage>();
    ASSERT_NE(clip, nullptr);
    while (clip->isInPhaseOne() && clip->current() > clip->maxValue() * 0.3f) Frame();
    Shot("wipe-half.png");

    // The level itself, without the teaching card of its first visit (teaching-card.png shows that).
    for (const auto& row : TDTeachingTable::dataList()) TeachingMgr::Instance()->MarkSeen(row->topic());
    RunWipe();
    Run(0.5f);
    Shot("in-play.png");

    Levels()->OnLevelPassed();
    Run(2.5f);
    Shot("level-passed.png");
}

TEST_F(ScreenshotTest, BoardMidTurnOnAPhoneScreen) {
    if (!renderer.ok()) GTEST_SKIP() << "no software renderer";
    struct RestoreScreen {
        ~RestoreScreen() { engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT); }
    } restore;
    engine::Screen::SetSize(1080, 1920);
    FitCamera(world);
    PassUpTo(11);
    OpenSelection(2);
    ASSERT_TRUE(Click(UIId::LevelSelectPanel, BtnLevel::ObjectName(12)));
    RunWipe();
    Run(0.5f);
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_ClockwiseBtn"));
    // The turn eases out over half a second: about 45 degrees after 0.15 s.
    for (int i = 0; i < 9; ++i) Frame();
    Shot("mid-turn-1080x1920.png");
}

// A phone held sideways (852 x 393 at a pixel ratio of 1.5): the level selection, a level in play with
// the board in the middle, and its passed panel.
TEST_F(ScreenshotTest, APhoneHeldSideways) {
    if (!renderer.ok()) GTEST_SKIP() << "no software renderer";
    struct RestoreScreen {
        ~RestoreScreen() { engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT); }
    } restore;
    engine::Screen::SetSize(1278, 590);
    engine::SoftwareRenderer wide{1278, 590};
    auto shot = [&](const std::string& name) {
        wide.Render(world);
        EXPECT_TRUE(wide.SaveScreenshot(std::string(QT_SOURCE_DIR) + "/docs/screenshots/" + name));
    };
    FitCamera(world);
    ASSERT_TRUE(TeachingMgr::Instance()->EnsureTable());
    for (const auto& row : TDTeachingTable::dataList()) TeachingMgr::Instance()->MarkSeen(row->topic());
    PassUpTo(27, 2);
    OpenSelection(4);
    Run(0.5f);
    shot("landscape-select.png");
    ASSERT_TRUE(Click(UIId::LevelSelectPanel, BtnLevel::ObjectName(28)));
    RunWipe();
    Run(0.5f);
    PlayUntilACoin();
    Run(1);
    shot("landscape-play.png");
    Levels()->OnLevelPassed();
    Run(2.5f);
    shot("landscape-passed.png");
}

// A teaching card over a level that brings something new (the first Collect level's coins), and the
// level selection with music off and reduced motion on, showing the settings in their other state.
TEST_F(ScreenshotTest, ATeachingCardAndTheSettings) {
    if (!renderer.ok()) GTEST_SKIP() << "no software renderer";
    ASSERT_TRUE(TeachingMgr::Instance()->EnsureTable());
    int collect = 0;
    for (const auto& row : TDLevelTable::dataList())
        if (row->levelMode() == "Collect") {
            collect = row->levelID();
            break;
        }
    ASSERT_GT(collect, 0);
    for (const char* seen : {"HalfTurn", "MovableBoard", "Star"}) TeachingMgr::Instance()->MarkSeen(seen);
    PassUpTo(collect - 1);
    ASSERT_TRUE(Levels()->StartLevel(collect));
    ui->OpenPanel(UIId::MainGamePanel);
    Run(0.5f);
    auto* game = Panel<MainGamePanel>(UIId::MainGamePanel);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->m_TeachingCard->isShowing());
    Shot("teaching-card.png");

    ui->OpenPanel(UIId::LevelSelectPanel, {1});
    Frame();
    ASSERT_TRUE(Click(UIId::LevelSelectPanel, "m_MusicDisableBtn"));
    ASSERT_TRUE(Click(UIId::LevelSelectPanel, "m_MotionReduceBtn"));
    Run(0.5f);
    Shot("settings.png");
}

// A Collect level with its coin goal, a shared level passed with its Share button, and the ending.
TEST_F(ScreenshotTest, TheCoinGoalASharedPassAndTheEnding) {
    if (!renderer.ok()) GTEST_SKIP() << "no software renderer";
    FitCamera(world);
    ASSERT_TRUE(TeachingMgr::Instance()->EnsureTable());
    for (const auto& row : TDTeachingTable::dataList()) TeachingMgr::Instance()->MarkSeen(row->topic());
    ASSERT_TRUE(Levels()->StartLevel(28));
    ui->OpenPanel(UIId::MainGamePanel);
    Run(0.5f);
    PlayUntilACoin();
    Run(1.5f);
    Shot("collect-coins.png");

    auto shared = ShareCode::Decode(ShareCode::Encode("Escape", "1|2|3", "Player|0_0;Door|0_6;"));
    ASSERT_TRUE(shared.ok());
    ASSERT_TRUE(Levels()->StartSharedLevel(shared.value().level));
    Levels()->OnLevelPassed();
    Run(2.5f);
    Shot("shared-passed.png");

    ui->ClosePanel(UIId::LevelPassedPanel);
    PassUpTo(Define::MAX_LEVEL, 3);
    Progress().OnLevelPassed(7, 1);
    ui->OpenPanel(UIId::EndingPanel);
    Run(0.5f);
    Shot("ending.png");
}

}  // namespace
