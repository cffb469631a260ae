// The in-game panel: counters through the bus, the turn buttons, restart, home through the wipe, the
// skip button with and without a ready ad, undo, the hint and the stuck cue.
#include "ui/main_game_panel.h"

#include "assets/audio_mgr.h"
#include "board/grid.h"
#include "engine/haptics.h"
#include "tests/ui/screens_fixture.h"
#include "ui/level_select_panel.h"

namespace {

// Drives the in-game panel through its buttons and compares its texts, stars and glows with the
// level manager behind it. A test first puts in its own level table or ad settings where it needs
// them, then starts a level with Play, presses buttons by name with Click and lets the virtual
// clock run before it reads the panel again. The base fixture parses the shipped table and resets
// the managers for each test, so a replaced table does not carry over. Later tests also cover the
// coin text, the press area around two buttons, and sound with the buzz.
class MainGamePanelTest : public ScreensTest {
protected:
    // Level `level` in play under the in-game panel, as after a level button's wipe.
    MainGamePanel* Play(int level) {
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and
        // does not compile in a function that returns a pointer.
        EXPECT_TRUE(Levels()->StartLevel(level));
        ui->OpenPanel(UIId::MainGamePanel);
        Frame();
        // Null when the panel is not open or lacks the component, so a caller should check it
        // before reading a field.
        return Panel<MainGamePanel>(UIId::MainGamePanel);
    }
    void Ads(const char* text) {
        std::string error;
        // A failure here returns from Ads only; the calling test goes on with whatever settings
        // are then in force.
        ASSERT_TRUE(GameSDK::AdsService::Instance().ApplySettings(text, error)) << error;
    }
    int StarsShown(MainGamePanel* p) {
        int n = 0;
        // Each active star image adds 1 and each inactive one 0.
        for (auto* s : p->m_StarImgList) n += s->gameObject()->activeSelf();
        return n;
    }
};

TEST_F(MainGamePanelTest, TurnsCountMovesAndTheRatingFollows) {
    UseStuckLevel();
    MainGamePanel* panel = Play(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_LevelText->text(), "Level1");
    EXPECT_EQ(panel->m_StarText->text(), "Star0");
    EXPECT_TRUE(panel->m_SwipeTipText->gameObject()->activeSelf()) << "a new player sees the hint";
    EXPECT_EQ(StarsShown(panel), 3);

    // Each button turns once; every turn is a move and may cost a star at the same event.
    int moves = 0;
    for (const char* btn : {"m_ClockwiseBtn", "m_UnclockwiseBtn", "m_FlipBtn", "m_ClockwiseBtn", "m_ClockwiseBtn"}) {
        ASSERT_TRUE(Click(UIId::MainGamePanel, btn)) << btn;
        moves = Levels()->GetMoveCount();
        EXPECT_EQ(panel->m_MoveCountText->text(), std::to_string(moves)) << btn;
        EXPECT_EQ(StarsShown(panel), Levels()->GetStar()) << btn;
        // -1 means that no star is left to keep. With thresholds 1|2|3 the figure reads 1, 2, 3
        // after moves one to three and X from the fourth.
        int need = Levels()->GetStarNeedMoveCount();
        EXPECT_EQ(panel->m_StarCountText->text(), need == -1 ? "X" : std::to_string(need)) << btn;
        Run(2);
    }
    // The fourth move is the first beyond the last threshold, so the two checks below hold only if
    // more than three presses counted as moves.
    EXPECT_GT(moves, 3);
    EXPECT_EQ(panel->m_StarCountText->text(), "X");
    EXPECT_EQ(StarsShown(panel), 0);
    EXPECT_EQ(ButtonSounds(), 0) << "turning is silent";
}

TEST_F(MainGamePanelTest, TheMoveCounterPulsesTwice) {
    MainGamePanel* panel = Play(1);
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_ClockwiseBtn"));
    engine::Transform& t = panel->m_MoveCountText->transform();
    float peak = 1;
    // Thirty frames of 1/60 s make half a second. The pulse has to reach its peak and be back at
    // rest within that time, or the last check fails.
    for (int i = 0; i < 30; ++i) {
        Frame();
        peak = std::max(peak, t.localScale().x);
    }
    // The scale is sampled once per frame, so the true peak may fall between two samples; the
    // tolerance allows for that.
    EXPECT_NEAR(peak, MainGamePanel::PULSE_SCALE, 0.05f);
    EXPECT_FLOAT_EQ(t.localScale().x, 1);
}

TEST_F(MainGamePanelTest, WithReducedMotionTheMoveCounterDoesNotPulse) {
    // Set before the panel opens. The fixture resets MotionMgr at both ends of a test, so the
    // setting stays within this one.
    MotionMgr::Instance()->EnableReducedMotion(true);
    MainGamePanel* panel = Play(1);
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_ClockwiseBtn"));
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_FLOAT_EQ(panel->m_MoveCountText->transform().localScale().x, 1);
    }
    // The count itself must still change; only the motion is dropped.
    EXPECT_EQ(panel->m_MoveCountText->text(), "1");
}

// The caption over the move limit names the rating that limit keeps (thresholds 1|2|3).
TEST_F(MainGamePanelTest, TheLimitCaptionSaysWhichRatingTheLimitKeeps) {
    UseStuckLevel();
    MainGamePanel* panel = Play(1);
    ASSERT_NE(panel, nullptr);
    // Rows must stay in rising order of moves, as the loop below only ever adds moves. A limit is
    // inclusive: at 1 move three stars are still kept, at 2 the panel goes on to the two-star
    // limit.
    const struct {
        int moves;
        const char* caption;
        const char* limit;
    } cases[] = {{0, "3 STARS WITHIN", "1"},
                 {1, "3 STARS WITHIN", "1"},
                 {2, "2 STARS WITHIN", "2"},
                 {3, "1 STAR WITHIN", "3"},
                 {4, "OUT OF STARS", "X"}};
    for (const auto& c : cases) {
        // Turns only by the difference from the previous row: none for 0 moves, then one for each
        // later row.
        while (Levels()->GetMoveCount() < c.moves) {
            Levels()->RotateGrid(true);
            Run(1.2f);
        }
        EXPECT_EQ(panel->m_StarCountCaption->text(), c.caption) << c.moves << " moves";
        EXPECT_EQ(panel->m_StarCountText->text(), c.limit) << c.moves << " moves";
    }
}

TEST_F(MainGamePanelTest, RestartKeepsTheLevelAndResetsTheCounters) {
    // Gives the save two passed levels, so this is no longer the new player who is shown the swipe
    // tip.
    PassUpTo(2);
    MainGamePanel* panel = Play(3);
    EXPECT_FALSE(panel->m_SwipeTipText->gameObject()->activeSelf());
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_ClockwiseBtn"));
    Run(1.5f);
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_RestartBtn"));
    // The turn before it is silent, so the single sound counted is that of the restart button.
    EXPECT_EQ(ButtonSounds(), 1);
    EXPECT_EQ(Levels()->GetLevel(), 3);
    EXPECT_EQ(Levels()->GetMoveCount(), 0);
    EXPECT_EQ(panel->m_MoveCountText->text(), "0");
    EXPECT_EQ(panel->m_LevelText->text(), "Level3");
    EXPECT_TRUE(Levels()->isLevelRunning());
}

TEST_F(MainGamePanelTest, HomeWipesToTheSelectionOnTheChapterAfterTheLevel) {
    struct Case {
        int level, page;
    };
    for (Case c : {Case{1, 0}, Case{9, 1}, Case{45, 4}}) {
        // The selection opened by the previous round still lies over the game panel, and Click
        // returns false for a covered button.
        if (ui->IsPanelOpened(UIId::LevelSelectPanel)) ui->ClosePanel(UIId::LevelSelectPanel);
        Levels()->StartLevel(c.level);  // a level missing from the table still sets the current level
        // Home leaves the game panel open beneath the selection, so Play is needed in the first
        // round only.
        if (!ui->IsPanelOpened(UIId::MainGamePanel)) Play(c.level);
        ASSERT_TRUE(Click(UIId::MainGamePanel, "m_HomeBtn"));
        RunWipe();
        // The comparison is exact and ordered: the game panel comes first, the selection second,
        // and the wipe panel must be gone.
        EXPECT_EQ(Open(), (std::vector<UIId>{UIId::MainGamePanel, UIId::LevelSelectPanel})) << c.level;
        auto* select = Panel<LevelSelectPanel>(UIId::LevelSelectPanel);
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->scrollSnap()->currentPage(), c.page) << c.level;
    }
}

TEST_F(MainGamePanelTest, SkipPassesAtOnceWithoutAnAdAndOnlyAfterASuccessfulAdOtherwise) {
    engine::ScopedLogCapture log;
    Ads("reward=none");
    Play(1);
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_SkipLevelBtn"));
    EXPECT_TRUE(log->Contains("Reward ad is not ready"));
    EXPECT_TRUE(Levels()->isLevelPassed());
    EXPECT_EQ(ButtonSounds(), 0);
    Run(0.6f);
    EXPECT_TRUE(ui->IsPanelOpened(UIId::LevelPassedPanel));

    struct Case {
        const char* outcome;
        bool passes;
    };
    // Only a failed ad withholds the pass; one that the player skips counts like one watched to
    // the end.
    for (Case c : {Case{"failed", false}, Case{"skipped", true}, Case{"finished", true}}) {
        if (ui->IsPanelOpened(UIId::LevelPassedPanel)) ui->ClosePanel(UIId::LevelPassedPanel);
        Ads((std::string("reward=ready,duration=2,outcome=") + c.outcome).c_str());
        // Starting the level again clears the pass of the previous round, without which the check
        // during the ad would fail.
        Levels()->StartLevel(1);
        int sounds = ButtonSounds();
        ASSERT_TRUE(Click(UIId::MainGamePanel, "m_SkipLevelBtn"));
        EXPECT_EQ(ButtonSounds(), sounds + 1);
        EXPECT_TRUE(GameSDK::AdsService::Instance().isShowing());
        // The ad lasts 2 seconds: the first check falls at 1 s, while it runs, and the second at
        // 2.5 s, after its end.
        Run(1);
        EXPECT_FALSE(Levels()->isLevelPassed()) << "not before the ad ends: " << c.outcome;
        Run(1.5f);
        EXPECT_EQ(Levels()->isLevelPassed(), c.passes) << c.outcome;
    }
}

// A swipe to the left passes this level; after a swipe to the right only the half turn still leads to
// the door, and a swipe to the left from there closes the way.
void UseClosingLevel() {
    // Tab-separated rows: three of headings, then one per level. The last column lists pieces as
    // name|position, split by semicolons.
    std::string text =
        "Level number\tMode\tMoves\tPieces\nint\tstring\tstring\tstring\n"
        "LevelID\tLevelMode\tStarMoveCount\tFilledObjsConfig\n"
        "1\tEscape\t1|2|4\tPlayer|1_2;Door|1_4;StaticBoard|0_2;StaticBoard|5_0;StaticBoard|6_4;\n";
    TDLevelTable::Parse(TableBytes(text.begin(), text.end()));
}

TEST_F(MainGamePanelTest, UndoButtonTakesBackTheLastMove) {
    UseClosingLevel();
    MainGamePanel* panel = Play(1);
    ASSERT_NE(panel, nullptr);
    // Click reports only that the button was found and uncovered, so it is true even though the
    // press changes nothing.
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_UndoBtn"));
    EXPECT_EQ(ButtonSounds(), 0) << "nothing to undo at the start: no sound";

    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_UnclockwiseBtn"));
    Run(1.2f);
    ASSERT_EQ(panel->m_MoveCountText->text(), "1");
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_UndoBtn"));
    EXPECT_EQ(ButtonSounds(), 1);
    EXPECT_EQ(Levels()->GetMoveCount(), 0);
    EXPECT_EQ(panel->m_MoveCountText->text(), "0");
    EXPECT_EQ(StarsShown(panel), 3);
    // The counters go back at once, but the board is given time to turn back before its direction
    // is read.
    Run(0.3f);
    EXPECT_EQ(Levels()->grid()->GetCurDir(), GridDir::Top);
}

TEST_F(MainGamePanelTest, HintLightsTheTurnButtonToPressUntilTheBoardMoves) {
    UseClosingLevel();
    MainGamePanel* panel = Play(1);
    ASSERT_NE(panel, nullptr);
    // Joins the names of the lit glows, so equality with one name also proves that the other two
    // are out.
    auto lit = [panel] {
        std::string on;
        for (auto [glow, name] :
             {std::pair{panel->m_ClockwiseGlow, "clockwise"}, std::pair{panel->m_UnclockwiseGlow, "counter-clockwise"},
              std::pair{panel->m_FlipGlow, "half"}})
            if (glow->gameObject()->activeSelf()) on += on.empty() ? name : std::string(" ") + name;
        return on;
    };
    EXPECT_EQ(lit(), "");

    // Asked before the search is done, the hint shows as soon as the search has its answer.
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_HintBtn"));
    Frame();
    EXPECT_EQ(lit(), "");
    // The search advances in this call; the press and the frame before it gave no answer.
    Levels()->OnUpdate();
    Frame();
    EXPECT_EQ(lit(), "clockwise") << "a swipe to the left: the button that turns clockwise";

    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_UnclockwiseBtn"));
    Frame();
    EXPECT_EQ(lit(), "") << "the board moved: the hint is out";
    Run(1.2f);
    // No further OnUpdate is needed here: the hint for the new position shows one frame after the
    // press.
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_HintBtn"));
    Frame();
    EXPECT_EQ(lit(), "half");
    EXPECT_FALSE(panel->isStuckCueShown());
}

TEST_F(MainGamePanelTest, StuckCueShowsOnceTheWayIsClosedUntilUndoOrRestart) {
    UseClosingLevel();
    MainGamePanel* panel = Play(1);
    ASSERT_NE(panel, nullptr);
    // Completes the search up front, as this test never calls OnUpdate to advance it.
    Levels()->GetHintNow();
    // Runs one frame, then requires the text and both glows to agree, so each call also moves the
    // clock on.
    auto cue = [&] {
        Frame();
        const bool text = panel->m_StuckText->gameObject()->activeSelf();
        EXPECT_EQ(panel->m_UndoGlow->gameObject()->activeSelf(), text);
        EXPECT_EQ(panel->m_RestartGlow->gameObject()->activeSelf(), text);
        return text;
    };
    EXPECT_FALSE(cue());
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_UnclockwiseBtn"));
    Run(1.2f);
    EXPECT_FALSE(cue());
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_ClockwiseBtn"));
    EXPECT_FALSE(cue()) << "not while the board turns";
    Run(1.0f);
    EXPECT_TRUE(cue()) << "within a second of the move";
    EXPECT_EQ(panel->m_StuckText->text(), MainGamePanel::STUCK_LINE);
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_HintBtn"));
    EXPECT_EQ(panel->shownHint(), HintKind::Stuck);
    EXPECT_TRUE(cue());

    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_UndoBtn"));
    EXPECT_FALSE(cue()) << "undo opens the way again";
    Run(0.3f);
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_ClockwiseBtn"));
    Run(1.2f);
    ASSERT_TRUE(cue());
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_RestartBtn"));
    EXPECT_FALSE(cue()) << "so does a restart";
    // A restart is itself a step that undo takes back, here to the position after two moves.
    ASSERT_TRUE(Click(UIId::MainGamePanel, "m_UndoBtn"));
    Run(0.3f);
    EXPECT_TRUE(cue()) << "undoing the restart brings the closed board back";
}

}  // namespace

namespace {

// Adds nothing to its base; gtest takes the class name as the suite name, so these tests are
// listed and filtered separately.
class MainGamePanelPhoneTest : public MainGamePanelTest {};

TEST_F(MainGamePanelPhoneTest, ACollectLevelShowsItsCoinsPickedUpOfThoseOnTheBoard) {
    MainGamePanel* panel = Play(28);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->m_CoinText, nullptr);
    ASSERT_EQ(Levels()->levelMode(), LevelMode::Collect);
    EXPECT_TRUE(panel->m_CoinText->gameObject()->activeSelf());
    EXPECT_EQ(panel->m_CoinText->text(), "Coins 0/2");
    // Follows the hints and stops at the first coin, so the expected 1 of 2 depends on the shipped
    // level 28.
    PlayUntilACoin();
    Frame();
    EXPECT_EQ(panel->m_CoinText->text(), "Coins 1/2");
    // A restart counts again from none; an Escape level has no coin goal to show.
    ASSERT_TRUE(Levels()->RestartLevel());
    Frame();
    EXPECT_EQ(panel->m_CoinText->text(), "Coins 0/2");
    ASSERT_TRUE(Levels()->StartLevel(1));
    Frame();
    EXPECT_FALSE(panel->m_CoinText->gameObject()->activeSelf());
}

TEST_F(MainGamePanelPhoneTest, UndoAndHintTakeAPressJustBesideTheirFaces) {
    MainGamePanel* panel = Play(1);
    ASSERT_NE(panel, nullptr);
    Frame();
    for (engine::Button* btn : {panel->m_UndoBtn, panel->m_HintBtn}) {
        auto* rt = btn->gameObject()->GetComponent<engine::RectTransform>();
        engine::Rect face = rt->screenRect();
        // Pixels per canvas unit at this screen: the pad is a few units beyond the face.
        float unit = face.w / rt->sizeDelta().x;
        // Clicks go by screen position, so the area that takes the press is tested, not just the
        // button's handler.
        auto& pointer = world.System<engine::UIEventSystem>();
        int clicks = 0;
        // The listener holds a reference to a local of this loop round and must be removed before
        // the round ends.
        int id = btn->onClick.AddListener([&clicks] { ++clicks; });
        for (engine::Vec2 at : {engine::Vec2{face.x - 8 * unit, face.y + face.h / 2},
                                engine::Vec2{face.x + face.w + 8 * unit, face.y + face.h / 2},
                                engine::Vec2{face.x + face.w / 2, face.y - 8 * unit},
                                engine::Vec2{face.x + face.w / 2, face.y + face.h + 8 * unit}})
            pointer.ClickAt(world, at);
        EXPECT_EQ(clicks, 4) << btn->gameObject()->name();
        // Well clear of the pad, nothing.
        pointer.ClickAt(world, {face.x + face.w / 2, face.y - 40 * unit});
        EXPECT_EQ(clicks, 4) << btn->gameObject()->name();
        btn->onClick.RemoveListener(id);
        // A thumb-sized face on the reference screen of 1080 x 1920 units: 44 CSS px on the smallest phone.
        EXPECT_GE(rt->sizeDelta().x, 132);
        EXPECT_GE(rt->sizeDelta().y, 132);
    }
}

}  // namespace

namespace {

// At file level because CountBuzz is a plain function with no object to keep the count in.
int s_Buzzes = 0;
void CountBuzz(int) { ++s_Buzzes; }

// A turn sounds its gear when it starts, a pass its fanfare with a short buzz; both follow the sound
// switch, the buzz included.
TEST_F(MainGamePanelPhoneTest, TurnsAndPassesAreHeardAndThePassIsFelt) {
    UseStuckLevel();
    Ads("reward=none,interstitial=none");
    engine::Haptics::SetVibrator(CountBuzz);
    struct Case {
        bool sound;
        int heard;
    };
    for (Case c : {Case{true, 1}, Case{false, 0}}) {
        AudioMgr::Instance()->EnableSound(c.sound);
        s_Buzzes = 0;
        MainGamePanel* panel = Play(1);
        ASSERT_NE(panel, nullptr);
        // One-shot counts add up over the whole test, so each round compares with its own starting
        // values.
        const int gears = audio->oneShotCount("Gear"), wins = audio->oneShotCount("Win");
        ASSERT_TRUE(Click(UIId::MainGamePanel, "m_ClockwiseBtn"));
        EXPECT_EQ(audio->oneShotCount("Gear") - gears, c.heard);
        Run(1.5f);
        ASSERT_TRUE(Click(UIId::MainGamePanel, "m_FlipBtn"));
        EXPECT_EQ(audio->oneShotCount("Gear") - gears, 2 * c.heard);
        Run(1.5f);
        EXPECT_EQ(audio->oneShotCount("Win") - wins, 0);
        ASSERT_TRUE(Click(UIId::MainGamePanel, "m_SkipLevelBtn"));  // no ad ready: passes at once
        EXPECT_EQ(audio->oneShotCount("Win") - wins, c.heard);
        EXPECT_EQ(s_Buzzes, c.heard);
        // Long enough for the passed panel to open; it is then closed so that it does not cover
        // the buttons in the next round.
        Run(1);
        ui->ClosePanel(UIId::LevelPassedPanel);
    }
    AudioMgr::Instance()->EnableSound(true);
    // The fixture does not touch the vibrator, so the test has to take its counter out itself.
    engine::Haptics::SetVibrator(nullptr);
}

}  // namespace
