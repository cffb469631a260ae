// The play world inside one process: the touch latch, the debug key and the ads overlay.
#include <gtest/gtest.h>

#include "board/grid.h"
#include "board/level_mgr.h"
#include "content/ad_overlay.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/sprite_pictures.h"
#include "engine/storage.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_find.h"
#include "engine/world.h"
#include "game/game_mgr.h"
#include "game/game_world_mgr.h"
#include "game/start_scene.h"
#include "save/game_data_mgr.h"
#include "sdk/ads_service.h"
#include "tests/game/game_folders.h"
#include "ui/btn_level.h"
#include "ui/logo_panel.h"
#include "ui/main_game_panel.h"
#include "ui/ui_clip_image.h"
#include "ui/ui_clip_panel.h"
#include "ui/ui_mgr.h"

namespace {

engine::Gesture Swipe(engine::SwipeDirection dir) {
    engine::Gesture g;
    g.direction = dir;
    return g;
}

UIClipImage* ClipOf(UIMgr& ui) {
    engine::GameObject* wipe = ui.GetPanel(UIId::UIClipPanel);
    auto* panel = wipe ? wipe->GetComponent<UIClipPanel>() : nullptr;
    return panel ? panel->clipImage() : nullptr;
}

// The start scene run until level 1 is on the board and turnable.
struct PlayFixture {
    GameFolders folders{"qt_play_"};
    engine::HeadlessBackend platform;
    engine::ScopedLogCapture log;
    engine::World world;

    PlayFixture() {
        RegisterGameContent();
        BuildStartScene(world, {});
        world.RunFor(1.f);
    }
    // The first time as the player does it, through level 1's button and the wipe; later ones restart.
    bool StartLevel1() {
        UIMgr* ui = UIMgr::Instance();
        if (engine::GameObject* select = ui->GetPanel(UIId::LevelSelectPanel)) {
            engine::Button* button = engine::UIFind::FindButton(*select, BtnLevel::ObjectName(1));
            if (!button) return false;
            button->Click();
            RunWhileWipeIsOpen();
            return LevelMgr::Instance()->GetLevel() == 1 && !ui->IsPanelOpened(UIId::LevelSelectPanel);
        }
        if (!LevelMgr::Instance()->StartLevel(1)) return false;
        world.RunFor(0.2f);
        return true;
    }
    void RunWhileWipeIsOpen() {
        UIMgr* ui = UIMgr::Instance();
        for (int i = 0;
             i < 600 && (i < 2 || ui->IsPanelOpened(UIId::UIClipPanel) || ui->IsPanelLoading(UIId::UIClipPanel)); ++i)
            world.Tick(1 / 60.f);
    }
};

}  // namespace

TEST(PlayWorld, OneTouchTurnsTheBoardAtMostOnce) {
    PlayFixture f;
    ASSERT_TRUE(GameWorldMgr::Instance()->isInit());
    ASSERT_TRUE(f.log->Contains("GameWorldMgr init finished"));
    ASSERT_TRUE(f.StartLevel1());
    GameWorldMgr* play = GameWorldMgr::Instance();
    LevelMgr* level = LevelMgr::Instance();
    using D = engine::SwipeDirection;

    struct Case {
        const char* what;
        std::vector<D> reports;
        int moves;  // moves added by the touch
    };
    const Case cases[] = {
        {"three reports of one swipe", {D::Left, D::Left, D::Left}, 1},
        {"up first uses up the touch", {D::Up, D::Right}, 0},
        {"a first report of none too", {D::None, D::Left}, 0},
        {"a fresh touch turns again", {D::Right}, 1},
    };
    for (const Case& c : cases) {
        int before = level->GetMoveCount();
        for (D d : c.reports) play->OnSwipe(Swipe(d));
        play->OnTouchUp({});
        f.world.Tick(1 / 60.f);  // a swipe is taken in the frame, with its keys
        EXPECT_EQ(level->GetMoveCount() - before, c.moves) << c.what;
        f.world.RunFor(1.2f);  // the turn is over before the next touch
        if (level->isLevelPassed()) {
            ASSERT_TRUE(f.StartLevel1());
        }
    }

    // A swipe while the board still turns is used up by the latch and refused by the level manager.
    ASSERT_TRUE(f.StartLevel1());
    play->OnSwipe(Swipe(D::Right));
    play->OnTouchUp({});
    play->OnSwipe(Swipe(D::Right));
    play->OnTouchUp({});
    f.world.Tick(1 / 60.f);
    EXPECT_EQ(level->GetMoveCount(), 1);
}

// Going home lays the wipe and then the level selection over the abandoned level: a swipe there pages
// through chapters and must leave the hidden board alone, though it still uses up the touch.
TEST(PlayWorld, SwipesBehindTheWipeOrTheLevelSelectionLeaveTheBoardAlone) {
    PlayFixture f;
    ASSERT_TRUE(f.StartLevel1());
    GameWorldMgr* play = GameWorldMgr::Instance();
    LevelMgr* level = LevelMgr::Instance();
    UIMgr* ui = UIMgr::Instance();
    engine::GameObject* panel = ui->GetPanel(UIId::MainGamePanel);
    ASSERT_NE(panel, nullptr);
    engine::Button* home = engine::UIFind::FindButton(*panel, "m_HomeBtn");
    ASSERT_NE(home, nullptr);
    home->Click();
    f.world.Tick(1 / 60.f);
    ASSERT_TRUE(ui->IsPanelOpened(UIId::UIClipPanel) || ui->IsPanelLoading(UIId::UIClipPanel));

    Grid* board = level->grid();
    ASSERT_NE(board, nullptr);
    auto swipeTwice = [&] {
        play->OnSwipe(Swipe(engine::SwipeDirection::Left));
        EXPECT_TRUE(play->isSwiping());
        play->OnSwipe(Swipe(engine::SwipeDirection::Left));
        play->OnTouchUp({});
        f.world.RunFor(1.f);
    };
    swipeTwice();  // while the wipe closes
    f.RunWhileWipeIsOpen();
    ASSERT_TRUE(ui->IsPanelOpened(UIId::LevelSelectPanel));
    for (int page = 0; page < 3; ++page) swipeTwice();  // between chapter pages
    EXPECT_EQ(level->GetMoveCount(), 0);
    EXPECT_EQ(level->grid(), board);
    EXPECT_EQ(board->GetCurDir(), Grid::GridDir::Top);
    EXPECT_FALSE(level->isLevelPassed());

    // Level 1 again: while the wipe still closes over the selection nothing turns; once it opens over
    // the new board, that board is on screen and the next touch turns it.
    engine::GameObject* select = ui->GetPanel(UIId::LevelSelectPanel);
    ASSERT_NE(select, nullptr);
    engine::UIFind::FindButton(*select, BtnLevel::ObjectName(1))->Click();
    f.world.RunFor(0.2f);
    swipeTwice();
    for (int i = 0; i < 300 && ui->IsPanelOpened(UIId::LevelSelectPanel); ++i) f.world.Tick(1 / 60.f);
    ASSERT_TRUE(ui->IsPanelOpened(UIId::UIClipPanel));
    while (ui->IsPanelOpened(UIId::UIClipPanel) && !ClipOf(*ui)->isUncovered()) f.world.Tick(1 / 60.f);
    EXPECT_EQ(level->GetMoveCount(), 0);
    play->OnSwipe(Swipe(engine::SwipeDirection::Left));
    play->OnTouchUp({});
    f.world.Tick(1 / 60.f);
    EXPECT_EQ(level->GetMoveCount(), 1);
}

// While the wipe opens over a new board, buttons, keys and swipes are all refused until the circle has
// uncovered the screen, and all of them work from that same frame.
TEST(PlayWorld, TheBoardComesAliveWhenTheWipeHasUncoveredIt) {
    enum class Way { Button, Key, Swipe };
    for (Way way : {Way::Button, Way::Key, Way::Swipe}) {
        PlayFixture f;
        UIMgr* ui = UIMgr::Instance();
        LevelMgr* level = LevelMgr::Instance();
        engine::GameObject* select = ui->GetPanel(UIId::LevelSelectPanel);
        ASSERT_NE(select, nullptr);
        engine::UIFind::FindButton(*select, BtnLevel::ObjectName(1))->Click();
        for (int i = 0; i < 300 && !(ui->IsPanelOpened(UIId::MainGamePanel) && ui->IsPanelOpened(UIId::UIClipPanel) &&
                                     !ClipOf(*ui)->isInPhaseOne());
             ++i)
            f.world.Tick(1 / 60.f);
        auto tryTurn = [&] {
            switch (way) {
                case Way::Button: {
                    engine::Button* b =
                        engine::UIFind::FindButton(*ui->GetPanel(UIId::MainGamePanel), "m_UnclockwiseBtn");
                    engine::UIFind::PressButton(f.world, *b);
                    break;
                }
                case Way::Key:
                    engine::InputState::QueueKeyPress(engine::Key::LeftArrow);
                    break;
                case Way::Swipe:
                    GameWorldMgr::Instance()->OnSwipe(Swipe(engine::SwipeDirection::Right));
                    GameWorldMgr::Instance()->OnTouchUp({});
                    break;
            }
            f.world.Tick(1 / 60.f);
        };
        int frames = 0;
        while (ui->IsPanelOpened(UIId::UIClipPanel) && !ClipOf(*ui)->isUncovered()) {
            tryTurn();
            ++frames;
        }
        EXPECT_GT(frames, 10) << static_cast<int>(way);
        EXPECT_EQ(level->GetMoveCount(), 0) << static_cast<int>(way);
        ASSERT_TRUE(ui->IsPanelOpened(UIId::UIClipPanel)) << "the wipe is still drawing when the board comes alive";
        tryTurn();
        EXPECT_EQ(level->GetMoveCount(), 1) << static_cast<int>(way);
    }
}

// Each arrow key turns the board the way the turn button on its side of the screen does.
TEST(PlayWorld, AnArrowKeyTurnsLikeTheButtonOnItsSide) {
    PlayFixture f;
    ASSERT_TRUE(f.StartLevel1());
    f.RunWhileWipeIsOpen();
    UIMgr* ui = UIMgr::Instance();
    LevelMgr* level = LevelMgr::Instance();
    engine::GameObject* panel = ui->GetPanel(UIId::MainGamePanel);
    ASSERT_NE(panel, nullptr);
    engine::Button* a = engine::UIFind::FindButton(*panel, "m_UnclockwiseBtn");
    engine::Button* b = engine::UIFind::FindButton(*panel, "m_ClockwiseBtn");
    ASSERT_TRUE(a && b);
    auto x = [](engine::Button* btn) {
        engine::Vec2 c[4];
        btn->gameObject()->GetComponent<engine::RectTransform>()->GetScreenCorners(c);
        return c[0].x;
    };
    engine::Button* left = x(a) < x(b) ? a : b;
    engine::Button* right = left == a ? b : a;
    for (auto [key, button] : {std::pair{engine::Key::LeftArrow, left}, std::pair{engine::Key::RightArrow, right}}) {
        ASSERT_TRUE(f.StartLevel1());
        engine::UIFind::PressButton(f.world, *button);
        f.world.Tick(1 / 60.f);
        const Grid::GridDir byButton = level->grid()->GetCurDir();
        ASSERT_TRUE(f.StartLevel1());
        engine::InputState::QueueKeyPress(key);
        f.world.Tick(1 / 60.f);
        EXPECT_EQ(level->GetMoveCount(), 1);
        EXPECT_EQ(level->grid()->GetCurDir(), byButton) << engine::KeyName(key);
    }
}

TEST(PlayWorld, ARecognizedTouchWithRepeatedReportsTurnsOnce) {
    PlayFixture f;
    ASSERT_TRUE(f.StartLevel1());
    size_t swipesBefore = f.log->Count("On swipe");
    engine::Gestures::InjectSwipe(engine::SwipeDirection::Right, 3);
    f.world.RunFor(0.1f);
    EXPECT_EQ(f.log->Count("On swipe") - swipesBefore, 3u);
    EXPECT_EQ(LevelMgr::Instance()->GetMoveCount(), 1);
    EXPECT_FALSE(GameWorldMgr::Instance()->isSwiping());  // the finger left the screen
}

TEST(PlayWorld, KeyTUnlocksALevelOnlyOnceTheWorldIsUp) {
    GameFolders folders{"qt_play_"};
    engine::HeadlessBackend platform;
    engine::World world;
    GameDataMgr::Instance()->Init();
    GameData* data = GameDataMgr::Instance()->GetGameData();
    ASSERT_NE(data, nullptr);
    int start = data->level;
    world.CreateObject("play")->AddComponent<GameWorldMgr>();
    engine::InputState::QueueKeyPress(engine::Key::T);
    world.RunFrames(3);
    EXPECT_EQ(GameDataMgr::Instance()->GetGameData()->level, start);
}

// T is a development key: without --dev it does nothing; with it, one more level opens and the open
// level selection shows it at once.
TEST(PlayWorld, KeyTWorksOnlyWithDevKeysAndRedrawsTheSelection) {
    for (bool dev : {false, true}) {
        PlayFixture f;
        GameWorldMgr::SetDevKeys(dev);  // as a start with --dev sets it
        engine::GameObject* select = UIMgr::Instance()->GetPanel(UIId::LevelSelectPanel);
        ASSERT_NE(select, nullptr);
        const int before = GameDataMgr::Instance()->GetGameData()->level;
        // The first locked level on the open page.
        auto level2 = [&] {
            for (BtnLevel* b : select->GetComponentsInChildren<BtnLevel>())
                if (b->gameObject()->name() == BtnLevel::ObjectName(before + 2)) return b;
            return static_cast<BtnLevel*>(nullptr);
        };
        ASSERT_NE(level2(), nullptr);
        ASSERT_FALSE(level2()->isEnabled());
        engine::InputState::QueueKeyPress(engine::Key::T);
        f.world.Tick(1 / 60.f);
        EXPECT_EQ(GameDataMgr::Instance()->GetGameData()->level, before + (dev ? 1 : 0)) << dev;
        EXPECT_EQ(level2()->isEnabled(), dev) << dev;
        GameWorldMgr::SetDevKeys(false);
    }
}

// The logo belongs to the start scene: there before the first frame, never listed as a panel, above the
// level selection while its hold lasts, and gone in the frame after the hold ends.
TEST(PlayWorld, TheLogoIsPartOfTheStartSceneAndHoldsItsTime) {
    GameFolders folders{"qt_play_"};
    engine::HeadlessBackend platform;
    engine::World world;
    RegisterGameContent();
    StartSceneOptions options;
    options.logoUntil = LogoPanel::Clock::now() + std::chrono::hours(1);
    BuildStartScene(world, options);
    LogoPanel* logo = world.FindObjectOfType<LogoPanel>();
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->gameObject()->activeInHierarchy());
    world.RunFor(1.f);
    UIMgr* ui = UIMgr::Instance();
    ASSERT_TRUE(ui->IsPanelOpened(UIId::LevelSelectPanel));
    EXPECT_FALSE(ui->IsPanelOpened(UIId::LogoPanel));
    ASSERT_EQ(world.FindObjectOfType<LogoPanel>(), logo);
    EXPECT_TRUE(logo->isDismissed());
    engine::Ref<LogoPanel> alive(logo);
    logo->HoldUntil(LogoPanel::Clock::now() - std::chrono::seconds(1));
    world.Tick(1 / 60.f);
    EXPECT_FALSE(alive);
}

TEST(PlayWorld, AdOverlayCountsDownAndItsSkipEndsTheAd) {
    struct Listener : GameSDK::IAdsListener {
        void OnAdsReady(const std::string&) override {}
        void OnAdsDidError(const std::string&) override {}
        void OnAdsDidStart(const std::string&) override {}
        void OnAdsDidFinish(const std::string&, GameSDK::ShowOutcome outcome) override { outcomes.push_back(outcome); }
        std::vector<GameSDK::ShowOutcome> outcomes;
    } listener;
    engine::HeadlessBackend platform;
    engine::World world;
    GameSDK::AdsService& ads = GameSDK::AdsService::Instance();
    ads.Reset();
    ads.AddListener(&listener);
    ads.Initialize("test", true);
    std::string error;
    ASSERT_TRUE(ads.ApplySettings("reward=ready,outcome=finished", error)) << error;
    auto* overlay = world.CreateObject("overlay")->AddComponent<AdOverlay>();

    ads.Show(GameSDK::AdsService::REWARD_PLACEMENT);
    world.RunFrames(2);
    ASSERT_TRUE(overlay->isShown());
    EXPECT_EQ(overlay->countdownText(), "Ad ends in " + std::to_string(static_cast<int>(std::ceil(ads.timeLeft()))));
    engine::Button* skip = engine::UIFind::FindButton(world, "AdOverlayPage", AdOverlay::SKIP_BUTTON_NAME);
    ASSERT_NE(skip, nullptr);
    ASSERT_TRUE(engine::UIFind::PressButton(world, *skip));
    world.RunFrames(2);
    EXPECT_FALSE(overlay->isShown());
    ASSERT_EQ(listener.outcomes.size(), 1u);
    EXPECT_EQ(listener.outcomes[0], GameSDK::ShowOutcome::Skipped);

    // Left alone, the ad runs out with the configured outcome and the overlay goes with it.
    ads.Show(GameSDK::AdsService::REWARD_PLACEMENT);
    world.RunFor(ads.settings().duration + 0.5f);
    EXPECT_FALSE(overlay->isShown());
    ASSERT_EQ(listener.outcomes.size(), 2u);
    EXPECT_EQ(listener.outcomes[1], GameSDK::ShowOutcome::Finished);
    ads.RemoveListener(&listener);
    ads.Reset();
}

// The level-passed panel covers the board with its own buttons: play keys must not open screens under it.
TEST(PlayWorld, PlayKeysRestWhileTheLevelPassedPanelIsUp) {
    PlayFixture f;
    ASSERT_TRUE(f.StartLevel1());
    LevelMgr* level = LevelMgr::Instance();
    UIMgr* ui = UIMgr::Instance();
    level->OnLevelPassed();
    f.world.RunFor(1.f);
    ASSERT_TRUE(ui->IsPanelOpened(UIId::LevelPassedPanel));
    for (engine::Key key : {engine::Key::Escape, engine::Key::R}) {
        engine::InputState::QueueKeyPress(key);
        f.world.RunFor(0.5f);
    }
    EXPECT_FALSE(ui->IsPanelOpened(UIId::UIClipPanel));
    EXPECT_FALSE(ui->IsPanelOpened(UIId::LevelSelectPanel));
    EXPECT_TRUE(ui->IsPanelOpened(UIId::LevelPassedPanel));
    EXPECT_TRUE(level->isLevelPassed());
}

// Undo and the hint answer their keys as their buttons answer presses.
TEST(PlayWorld, UndoAndHintKeysPressTheirButtons) {
    PlayFixture f;
    ASSERT_TRUE(f.StartLevel1());
    LevelMgr* level = LevelMgr::Instance();
    for (engine::Key key : {engine::Key::Z, engine::Key::Backspace}) {
        level->RotateGrid(false);
        f.world.RunFor(1.2f);
        ASSERT_EQ(level->GetMoveCount(), 1);
        engine::InputState::QueueKeyPress(key);
        f.world.RunFor(0.5f);
        EXPECT_EQ(level->GetMoveCount(), 0) << engine::KeyName(key);
        EXPECT_EQ(level->grid()->GetCurDir(), GridDir::Top) << engine::KeyName(key);
    }
    auto* panel = UIMgr::Instance()->GetPanel(UIId::MainGamePanel)->GetComponent<MainGamePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->shownHint(), HintKind::None);
    engine::InputState::QueueKeyPress(engine::Key::H);
    f.world.RunFor(0.2f);
    EXPECT_EQ(panel->shownHint(), level->GetHint()) << "the play world runs the search: the hint shows";
    EXPECT_NE(panel->shownHint(), HintKind::None);
}

// Both programs start through StartGame: with a seed the game's random numbers are the same on every
// start, and the start scene comes up with the ads stand-in's overlay and the game's pictures.
TEST(PlayWorld, StartGameSeedsBuildsTheSceneAndTheOverlay) {
    GameFolders folders{"qt_play_"};
    engine::HeadlessBackend platform;
    std::vector<std::uint64_t> firstBits;
    for (int run = 0; run < 2; ++run) {
        engine::World world;
        StartSceneOptions options;
        options.seed = 1234;
        StartGame(world, options);
        std::vector<std::uint64_t> bits;
        for (int i = 0; i < 4; ++i) bits.push_back(engine::Random::NextBits());
        if (run == 0) firstBits = bits;
        EXPECT_EQ(bits, firstBits) << "start " << run;
        EXPECT_NE(world.FindObjectOfType<AdOverlay>(), nullptr);
        EXPECT_NE(world.FindObjectOfType<GameFrame::GameMgr>(), nullptr);
        EXPECT_TRUE(engine::SpritePictures::IsKnown("piece/player"));
        world.RunFor(1.f);
        EXPECT_TRUE(UIMgr::Instance()->IsPanelOpened(UIId::LevelSelectPanel));
    }
}
