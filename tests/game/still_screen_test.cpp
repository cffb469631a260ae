// A still screen as the game shows it: what the world says about its next change must hold, so that a
// real-time loop that sleeps on it shows exactly what one running every frame would.
#include <gtest/gtest.h>

#include <string>

#include "board/door.h"
#include "board/level_mgr.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_find.h"
#include "engine/world.h"
#include "game/start_scene.h"
#include "tests/engine/still_check.h"
#include "tests/game/game_folders.h"
#include "ui/btn_level.h"
#include "ui/main_game_panel.h"
#include "ui/ui_mgr.h"

namespace {

struct StillFixture {
    GameFolders folders{"qt_still_"};
    engine::HeadlessBackend platform;
    engine::ScopedLogCapture log;
    engine::World world;

    StillFixture() {
        RegisterGameContent();
        BuildStartScene(world, {});
        world.RunFor(3.f);
    }
    std::string Stirring() { return still_check::Stirring(world); }
    void ExpectStillAsSaid(const char* where) { still_check::ExpectStillAsSaid(world, where); }
};

}  // namespace

TEST(StillScreen, TheLevelSelectionSleepsAndTheBoardAtRestWakesOnlyForTheDoorsGlow) {
    StillFixture f;
    UIMgr* ui = UIMgr::Instance();
    ASSERT_TRUE(ui->IsPanelOpened(UIId::LevelSelectPanel));
    EXPECT_EQ(f.Stirring(), "") << "nothing moves on the level selection";
    EXPECT_GE(f.world.StillFor(), 1.f);
    f.ExpectStillAsSaid("the level selection");

    // A key queued on the still screen is taken in the next frame.
    engine::InputState::QueueKeyPress(engine::Key::RightArrow);
    EXPECT_EQ(f.world.StillFor(), 0.f);
    f.world.RunFor(1.f);

    engine::GameObject* select = ui->GetPanel(UIId::LevelSelectPanel);
    engine::UIFind::FindButton(*select, BtnLevel::ObjectName(1))->Click();
    EXPECT_NE(f.Stirring(), "") << "the wipe runs";
    f.world.RunFor(3.f);
    LevelMgr* level = LevelMgr::Instance();
    ASSERT_TRUE(level->isLevelRunning());
    // At rest only the door's glow changes, a step every tenth of a second.
    for (int step = 0; step < 5; ++step) {
        const float still = f.world.StillFor();
        EXPECT_GT(still, 0.f) << f.Stirring();
        EXPECT_LE(still, Door::GLOW_FRAME_TIME + 1e-4f);
        f.ExpectStillAsSaid("the board at rest");
        f.world.Tick(1 / 60.f);
    }

    // A turn runs every frame until the board and its pieces are at rest again (this one does not pass).
    ASSERT_TRUE(level->RotateGrid(false));
    f.world.Tick(1 / 60.f);
    EXPECT_EQ(f.world.StillFor(), 0.f);
    f.world.RunFor(3.f);
    ASSERT_FALSE(level->isLevelPassed());
    EXPECT_GT(f.world.StillFor(), 0.f) << f.Stirring();
    f.ExpectStillAsSaid("the board after a turn");

    // A hint asked for is searched and shown, and its glow breathes every frame while it shows.
    MainGamePanel* panel = ui->GetPanel(UIId::MainGamePanel)->GetComponent<MainGamePanel>();
    panel->OnHint();
    EXPECT_EQ(f.world.StillFor(), 0.f);
    f.world.RunFor(1.f);
    EXPECT_NE(panel->shownHint(), HintKind::None);
    EXPECT_EQ(f.Stirring(), " engine::TweenSystem");
}
