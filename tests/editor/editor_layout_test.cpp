// The editor's screen on a small phone held upright (360 x 640) and one held sideways (852 x 393),
// editing and play-testing: every button and every line of words inside the screen, off the board,
// and no two buttons on top of each other.
#include <string>
#include <vector>

#include "content/board_camera_fit.h"
#include "engine/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/editor/editor_fixture.h"

namespace {

// The comparisons are strict, so rects that only share an edge do not overlap: with a from x 0 to
// 10 and b starting at 10, 10 < 10 fails.
bool Overlap(engine::Rect a, engine::Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The casts drop the fraction, so a rect at -0.7 that failed a check is printed at 0.
std::string Show(engine::Rect r) {
    return std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.w)) + "x" + std::to_string(static_cast<int>(r.h));
}

class EditorLayoutTest : public EditorTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The size is set before the test body calls StartEditor, and the camera is fitted to the same
    // width and height, so board and panel are measured for one screen.
    EditorLayoutTest() {
        engine::Screen::SetSize(GetParam().first, GetParam().second);
        camera->SetOrthographicSize(BoardCameraFit::HalfHeightFor(GetParam().first, GetParam().second));
    }
    // The screen size is static and outlives the fixture; without this reset, later tests in the
    // process would run at a phone's size.
    ~EditorLayoutTest() override {
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    }

    // The board with its frame on screen: the outer cells' centres and three quarters of a cell round.
    engine::Rect Board() {
        // Two opposite corner cells span the board; min and abs below make the result the same
        // whichever of them is further left or higher on the screen.
        engine::Vec2 a = CellPx(0, 0), b = CellPx(6, 6);
        // Neighbouring cells differ along one screen axis, so adding both differences gives the
        // cell size whichever axis that is. With 40 px cells the rim is 30 and the board 6 * 40 +
        // 2 * 30 = 300 px wide.
        const float rim = 0.75f * (std::abs(CellPx(0, 1).x - a.x) + std::abs(CellPx(0, 1).y - a.y));
        const float x0 = std::min(a.x, b.x) - rim, y0 = std::min(a.y, b.y) - rim;
        return {x0, y0, std::abs(a.x - b.x) + 2 * rim, std::abs(a.y - b.y) + 2 * rim};
    }

    // Needs a started editor, since it reads the panel. It uses EXPECT throughout, so one run
    // reports every misplaced item of the scene.
    void CheckScreen(const std::string& scene) {
        world.Tick(1.f / 60);
        const std::string where =
            std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second) + ", " + scene + ": ";
        const engine::Rect screen{0, 0, static_cast<float>(GetParam().first), static_cast<float>(GetParam().second)};
        const engine::Rect board = Board();
        // Half a pixel of slack absorbs rounding: on a 360 wide screen a right edge at 360.4
        // passes and one at 360.6 fails.
        auto inside = [&](engine::Rect r) {
            return r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f && r.x + r.w <= screen.w + 0.5f &&
                   r.y + r.h <= screen.h + 0.5f;
        };
        std::vector<std::pair<std::string, engine::Rect>> buttons;
        for (engine::Button* b : world.FindObjectsOfType<engine::Button>()) {
            // Hidden buttons are skipped, so buttons of different modes may share a place.
            if (!b->gameObject()->activeInHierarchy()) continue;
            const engine::Rect r = b->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
            const std::string name = b->gameObject()->name();
            EXPECT_TRUE(inside(r)) << where << name << " at " << Show(r);
            EXPECT_FALSE(Overlap(r, board)) << where << name << " at " << Show(r) << " is on the board " << Show(board);
            for (const auto& [other, o] : buttons)
                EXPECT_FALSE(Overlap(r, o)) << where << name << " " << Show(r) << " covers " << other << " " << Show(o);
            // Added only after the comparisons, so a button never meets itself and each pair is
            // checked once.
            buttons.emplace_back(name, r);
        }
        // With no active button the loop above would pass without checking anything.
        EXPECT_FALSE(buttons.empty()) << where;
        for (engine::Text* t :
             {panel()->m_ProofText.get(), panel()->m_ShareCodeText.get(), panel()->m_StuckText.get()}) {
            if (!t->gameObject()->activeInHierarchy() || t->text().empty()) continue;
            const engine::Rect r = t->screenRect();
            EXPECT_TRUE(inside(r)) << where << t->gameObject()->name() << " at " << Show(r);
            EXPECT_FALSE(Overlap(r, board))
                << where << t->gameObject()->name() << " at " << Show(r) << " is on the board " << Show(board);
        }
    }
};

TEST_P(EditorLayoutTest, EditingAndPlayTesting) {
    StartEditor();
    CheckScreen("editing");
    // R then L leaves the hero where no turn brings it to the door.
    Place("Player", {{1, 2}});
    Place("Door", {{1, 4}});
    Place("StaticBoard", {{0, 2}, {5, 0}, {6, 4}});
    Click("m_PlayBtn");
    world.RunFor(0.5f);
    ASSERT_TRUE(panel()->m_PlayModeObj->activeInHierarchy()) << "not play-testing";
    CheckScreen("play-testing");
    // The stuck line in the share code's place.
    Click("m_UnclockwiseBtn");
    world.RunFor(1.2f);
    Click("m_ClockwiseBtn");
    world.RunFor(1.2f);
    // Stops here if the cue is missing: CheckScreen skips hidden text, so the stuck line would
    // otherwise go unmeasured.
    ASSERT_TRUE(panel()->isStuckCueShown());
    EXPECT_FALSE(panel()->m_ShareCodeText->gameObject()->activeInHierarchy());
    CheckScreen("stuck");
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, EditorLayoutTest, ::testing::Values(std::pair{360, 640}, std::pair{852, 393}),
                         [](const auto& info) {
                             // Test names must be unique within the suite, so a third screen size
                             // needs a name of its own here.
                             return std::string(info.param.first == 360 ? "Upright" : "Sideways");
                         });

}  // namespace
