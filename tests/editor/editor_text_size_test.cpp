// The editor's words stay readable on a small phone held upright (360 x 640) and on one held sideways
// (852 x 393): capital letters at least 11 px high at a pixel ratio of 1, measured as the renderer
// draws them (font size times the layout's pixels per canvas unit, rounded, times the capital height
// of DejaVu Sans, 1493 of its 2048 units to the em), while editing and while play-testing.
#include <cmath>
#include <string>

#include "engine/screen.h"
#include "engine/ui/text.h"
#include "tests/editor/editor_fixture.h"

namespace {

class EditorTextSizeTest : public EditorTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    EditorTextSizeTest() { engine::Screen::SetSize(GetParam().first, GetParam().second); }
    ~EditorTextSizeTest() override {
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    }
    void CheckTexts(const std::string& scene) {
        world.Tick(1.f / 60);
        int seen = 0;
        for (engine::Text* t : world.FindObjectsOfType<engine::Text>()) {
            if (t->text().empty() || t->color().a <= 0) continue;
            ++seen;
            const float px = static_cast<float>(std::lround(static_cast<float>(t->fontSize()) * t->pixelScale()));
            EXPECT_GE(px * 1493.f / 2048.f, 11.f)
                << GetParam().first << "x" << GetParam().second << ", " << scene << ": \"" << t->text() << "\" ("
                << t->gameObject()->name() << ", font " << t->fontSize() << ")";
        }
        EXPECT_GT(seen, 0) << scene;
    }
};

TEST_P(EditorTextSizeTest, EditingAndPlayTesting) {
    StartEditor();
    CheckTexts("editing");
    Click("m_PlayBtn");
    world.RunFor(0.5f);
    ASSERT_TRUE(panel()->m_PlayModeObj->activeInHierarchy()) << "not play-testing";
    CheckTexts("play-testing");
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, EditorTextSizeTest, ::testing::Values(std::pair{360, 640}, std::pair{852, 393}),
                         [](const auto& info) {
                             return std::string(info.param.first == 360 ? "Upright" : "Sideways");
                         });

}  // namespace
