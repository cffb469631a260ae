// Frames of the real screens through the software renderer, written to docs/screenshots/ for review:
// the level selection, a level in play, the wipe half closed and the level-passed panel.
#include <gtest/gtest.h>

#include "engine/backends/sdl/software_renderer.h"
#include "tests/ui/screens_fixture.h"
#include "ui/btn_level.h"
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

TEST_F(ScreenshotTest, TheFourMainScreens) {
    if (!renderer.ok()) GTEST_SKIP() << "no software renderer";
    Progress().OnLevelPassed(1, 3);
    Progress().OnLevelPassed(2, 2);
    Progress().OnLevelPassed(3, 1);
    OpenSelection(1);
    Run(0.5f);
    Shot("level-select.png");

    ASSERT_TRUE(Click(UIId::LevelSelectPanel, BtnLevel::ObjectName(4)));
    Frame();
    auto* clip = world.FindObjectOfType<UIClipImage>();
    ASSERT_NE(clip, nullptr);
    while (clip->isInPhaseOne() && clip->current() > clip->maxValue() * 0.3f) Frame();
    Shot("wipe-half.png");

    RunWipe();
    Run(0.5f);
    Shot("in-play.png");

    Levels()->OnLevelPassed();
    Run(2.5f);
    Shot("level-passed.png");
}

}  // namespace
