// Every word on the screens stays readable on a small phone held upright (360 x 640) and on a phone held
// sideways (852 x 393): its capital letters at least 11 px high at a pixel ratio of 1. The size is the
// one the renderer draws: the font size times the pixels per canvas unit that the layout pass gave the
// text (the canvas scaler's and every scale above it), rounded as the renderer rounds it, times the
// capital height of DejaVu Sans (1493 of its 2048 units to the em).
#include <cmath>
#include <string>
#include <vector>

#include "board/define.h"
#include "board/share_code.h"
#include "engine/screen.h"
#include "engine/ui/text.h"
#include "tables/td_teaching_table.h"
#include "tests/ui/screens_fixture.h"
#include "ui/teaching_mgr.h"

namespace {

constexpr float CAP_HEIGHT = 1493.f / 2048.f;
constexpr float MIN_CAP_PX = 11;

struct ScreenSize {
    const char* name;
    int width, height;
};
constexpr ScreenSize SIZES[] = {{"upright 360x640", 360, 640}, {"sideways 852x393", 852, 393}};

float CapPx(const engine::Text& t) {
    return static_cast<float>(std::lround(static_cast<float>(t.fontSize()) * t.pixelScale())) * CAP_HEIGHT;
}

std::string PathOf(const engine::GameObject& go) {
    std::string path = go.name();
    for (const engine::Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

class TextSizeTest : public ScreensTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    TextSizeTest() { engine::Screen::SetSize(GetParam().width, GetParam().height); }
    ~TextSizeTest() override { engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT); }

    // Every text on screen now, each of them measured; `scene` names the screen in a failure. Returns
    // how many texts were looked at, so a scene that shows nothing is caught too.
    int CheckTexts(const std::string& scene) {
        Frame();
        int seen = 0;
        for (engine::Text* t : world.FindObjectsOfType<engine::Text>()) {
            if (t->text().empty() || t->color().a <= 0) continue;
            ++seen;
            EXPECT_GE(CapPx(*t), MIN_CAP_PX)
                << GetParam().name << ", " << scene << ": \"" << t->text() << "\" (" << PathOf(*t->gameObject())
                << ", font " << t->fontSize() << " at " << t->pixelScale() << " px per unit)";
        }
        EXPECT_GT(seen, 0) << scene;
        return seen;
    }
    void SkipTeaching() {
        ASSERT_TRUE(TeachingMgr::Instance()->EnsureTable());
        for (const auto& row : TDTeachingTable::dataList()) TeachingMgr::Instance()->MarkSeen(row->topic());
    }
};

// The level selection with the level of the day and a streak beside it, and the tiles of a chapter in
// every state: passed with stars, the next one to play, locked.
TEST_P(TextSizeTest, TheLevelSelection) {
    PassUpTo(3, 2);
    PlayTwoDaysAndMakeToday();
    if (HasFatalFailure()) return;
    OpenSelection(1);
    Run(0.5f);
    CheckTexts("level selection");
    Find(UIId::LevelSelectPanel, "m_SaveFailedText")->SetActive(true);
    CheckTexts("level selection, a save failed");
}

// A level in play: its first visit with a teaching card over it, a Collect level with its coin count,
// the passed panel of a shared level with its Share button, and the ending.
TEST_P(TextSizeTest, PlayThePassedPanelAndTheEnding) {
    ASSERT_TRUE(TeachingMgr::Instance()->EnsureTable());
    ASSERT_TRUE(Levels()->StartLevel(1));
    ui->OpenPanel(UIId::MainGamePanel);
    Run(0.5f);
    ASSERT_NE(Find(UIId::MainGamePanel, "TapHint"), nullptr);
    ASSERT_TRUE(Find(UIId::MainGamePanel, "TapHint")->activeInHierarchy()) << "no teaching card on level 1";
    CheckTexts("a level with its teaching card");

    SkipTeaching();
    ASSERT_TRUE(Levels()->StartLevel(28));
    Run(0.5f);
    PlayUntilACoin();
    Run(1.5f);
    Find(UIId::MainGamePanel, "m_StuckText")->SetActive(true);
    CheckTexts("a Collect level, stuck");

    auto shared = ShareCode::Decode(ShareCode::Encode("Escape", "1|2|3", "Player|0_0;Door|0_6;"));
    ASSERT_TRUE(shared.ok());
    ASSERT_TRUE(Levels()->StartSharedLevel(shared.value().level));
    Run(0.5f);
    CheckTexts("a shared level");
    Levels()->OnLevelPassed();
    Run(2.5f);
    CheckTexts("a shared level passed");

    ui->ClosePanel(UIId::LevelPassedPanel);
    ui->ClosePanel(UIId::MainGamePanel);
    PassUpTo(Define::MAX_LEVEL, 3);
    ui->OpenPanel(UIId::EndingPanel);
    Run(0.5f);
    CheckTexts("the ending");
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, TextSizeTest, ::testing::ValuesIn(SIZES), [](const auto& info) {
    return std::string(info.param.width == 360 ? "Upright" : "Sideways");
});

}  // namespace
