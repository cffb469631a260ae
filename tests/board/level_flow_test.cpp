// The level manager on a real board: move counting and ratings, swipes, turns cut short by a new
// start, coins in both modes, ads after every third pass, chapters.
#include <gtest/gtest.h>

#include "board/grid.h"
#include "engine/log.h"
#include "level_fixture.h"

namespace {

using engine::SwipeDirection;

class LevelFlow : public LevelTest {
protected:
    void SetUp() override {
        // Level 1 is never passed (its hero and its door are walled into their corners); level 3 is an
        // Escape level whose coins pass nothing.
        SetLevels({"1\tEscape\t3|5|8\tPlayer|0_0;StaticBoard|0_1;StaticBoard|1_0;" + WALLED_DOOR,
                   "2\tCollect\t3|5|8\tPlayer|3_0;Coin|3_2;Coin|3_4;",
                   "3\tEscape\t3|5|8\tPlayer|3_0;Coin|3_2;Coin|3_4;" + WALLED_DOOR});
    }
    void Turn(bool clockwise = true) {
        mgr->RotateGrid(clockwise);
        world.RunFor(1.05f);
    }
};

TEST_F(LevelFlow, RatingAndBudgetFollowTheMovesMade) {
    ASSERT_TRUE(mgr->StartLevel(1));
    struct Row {
        int stars, budget;
    };
    // Index = moves made, thresholds 3|5|8.
    const Row table[] = {{3, 3}, {3, 3}, {3, 3}, {3, 3}, {2, 5}, {2, 5}, {1, 8}, {1, 8}, {1, 8}, {0, -1}, {0, -1}};
    for (int moves = 0; moves < static_cast<int>(std::size(table)); ++moves) {
        ASSERT_EQ(mgr->GetMoveCount(), moves);
        EXPECT_EQ(mgr->GetStar(), table[moves].stars) << moves << " moves";
        EXPECT_EQ(mgr->GetStarNeedMoveCount(), table[moves].budget) << moves << " moves";
        Turn(moves % 2 == 0);
    }
}

TEST_F(LevelFlow, SwipesTurnTheBoardTheirWay) {
    struct Case {
        SwipeDirection swipe;
        int moves;
        GridDir dir;
    };
    const Case cases[] = {
        {SwipeDirection::Left, 1, GridDir::Right},     {SwipeDirection::UpLeft, 1, GridDir::Right},
        {SwipeDirection::DownLeft, 1, GridDir::Right}, {SwipeDirection::Right, 1, GridDir::Left},
        {SwipeDirection::UpRight, 1, GridDir::Left},   {SwipeDirection::DownRight, 1, GridDir::Left},
        {SwipeDirection::Up, 0, GridDir::Top},         {SwipeDirection::Down, 0, GridDir::Top},
        {SwipeDirection::Other, 0, GridDir::Top},      {SwipeDirection::None, 0, GridDir::Top},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(mgr->StartLevel(1));
        mgr->OnSwipe(c.swipe);
        EXPECT_EQ(mgr->GetMoveCount(), c.moves) << engine::SwipeDirectionName(c.swipe);
        EXPECT_EQ(mgr->grid()->GetCurDir(), c.dir) << engine::SwipeDirectionName(c.swipe);
        EXPECT_EQ(mgr->clockwise(), c.dir == GridDir::Right) << engine::SwipeDirectionName(c.swipe);
        world.RunFor(1.05f);
    }
}

TEST_F(LevelFlow, ASecondSwipeDuringATurnIsNotCounted) {
    ASSERT_TRUE(mgr->StartLevel(1));
    LevelEventLog events;
    mgr->OnSwipe(SwipeDirection::Left);
    world.RunFor(0.3f);
    mgr->OnSwipe(SwipeDirection::Right);
    mgr->RotateGrid(false);
    mgr->FlipGrid();
    EXPECT_EQ(mgr->GetMoveCount(), 1);
    EXPECT_EQ(events.Count("OnMoveCountChange"), 1);
    EXPECT_EQ(mgr->grid()->GetCurDir(), GridDir::Right);
    EXPECT_TRUE(mgr->IsRotating());
    world.RunFor(0.75f);
    EXPECT_FALSE(mgr->IsRotating());
    mgr->OnSwipe(SwipeDirection::Right);
    EXPECT_EQ(mgr->GetMoveCount(), 2);
    EXPECT_EQ(events.Count("OnMoveCountChange"), 2);
}

TEST_F(LevelFlow, AHalfTurnIsNotAMoveAndEndsOnce) {
    ASSERT_TRUE(mgr->StartLevel(1));
    mgr->FlipGrid();
    EXPECT_TRUE(mgr->IsRotating());
    EXPECT_EQ(mgr->GetMoveCount(), 0);
    world.RunFor(1.05f);
    EXPECT_FALSE(mgr->IsRotating());
    EXPECT_EQ(mgr->grid()->GetCurDir(), GridDir::Down);
}

TEST_F(LevelFlow, StartingALevelDuringATurnLeavesTheNewBoardTurnable) {
    ASSERT_TRUE(mgr->StartLevel(1));
    mgr->RotateGrid(true);
    world.RunFor(0.2f);
    ASSERT_TRUE(mgr->RestartLevel());
    EXPECT_FALSE(mgr->IsRotating());
    EXPECT_EQ(mgr->GetMoveCount(), 0);
    mgr->RotateGrid(true);
    EXPECT_EQ(mgr->GetMoveCount(), 1);
    // The cut-short turn would have ended 0.8 s from here; only this turn's own end counts.
    world.RunFor(0.9f);
    EXPECT_TRUE(mgr->IsRotating());
    world.RunFor(0.15f);
    EXPECT_FALSE(mgr->IsRotating());
}

TEST_F(LevelFlow, CoinsPassACollectLevelOnlyOnTheLastOne) {
    struct Case {
        int level;
        bool passes;
    };
    for (const Case c : {Case{2, true}, Case{3, false}}) {
        ASSERT_TRUE(mgr->StartLevel(c.level));
        const int soundsBefore = audio->oneShotCount("Pickup_Coin");
        EXPECT_EQ(mgr->maxCoinCount(), c.passes ? 2 : 0);
        mgr->RotateGrid(true);
        ASSERT_GE(RunUntil([&] { return mgr->coinCount() >= 1; }), 0) << c.level;
        EXPECT_FALSE(mgr->isLevelPassed());
        ASSERT_GE(RunUntil([&] { return mgr->coinCount() >= 2; }), 0) << c.level;
        EXPECT_EQ(mgr->isLevelPassed(), c.passes) << c.level;
        // The coin that passes the level still sounds and bursts.
        EXPECT_EQ(audio->oneShotCount("Pickup_Coin") - soundsBefore, 2) << c.level;
        EXPECT_EQ(host->transform().childCount(), 2) << c.level;
        world.RunFor(1.5f);
    }
}

TEST_F(LevelFlow, EveryThirdPassShowsAnAdAndRestartsTheCount) {
    struct Case {
        bool reward, interstitial;
        const char* placement;  // empty: none shown
    };
    const Case cases[] = {{true, true, "rewardedVideo"}, {false, true, "video"}, {false, false, ""}};
    for (const Case& c : cases) {
        GameSDK::AdsService::Instance().Reset();
        GameSDK::AdMgr::ResetInstance()->Init();
        GameSDK::AdsSettings settings;
        settings.rewardReady = c.reward;
        settings.interstitialReady = c.interstitial;
        GameSDK::AdsService::Instance().SetSettings(settings);
        engine::ScopedLogCapture log;
        const int rewardEvents = AnalyticsCount("LevelPassRewardAd");
        for (int pass = 1; pass <= 3; ++pass) {
            ASSERT_TRUE(mgr->StartLevel(1));
            mgr->OnLevelPassed();
            // The ad waits for the passed panel (0.5 s) and then for its three stars to come to rest.
            const float reveal = LevelMgr::StarRevealTime(3);
            world.RunFor(0.45f + reveal);
            EXPECT_FALSE(GameSDK::AdsService::Instance().isShowing()) << c.placement << " pass " << pass;
            EXPECT_EQ(mgr->passLevelCount(), pass % 3);
            world.RunFor(0.1f);
            EXPECT_EQ(GameSDK::AdsService::Instance().isShowing(), pass == 3 && *c.placement)
                << c.placement << " pass " << pass;
        }
        if (*c.placement) {
            EXPECT_EQ(GameSDK::AdsService::Instance().currentPlacement(), c.placement);
        }
        EXPECT_EQ(AnalyticsCount("LevelPassRewardAd") - rewardEvents, c.reward ? 1 : 0) << c.placement;
        world.RunFor(3.5f);
        EXPECT_EQ(log->Contains("Result is: Success"), *c.placement != 0) << c.placement;
    }
}

// A shared level plays like a table level but leaves the player's own record alone: its passes store
// nothing, report nothing and bring no ad nearer; a restart plays it again; a table level ends it.
TEST_F(LevelFlow, ASharedLevelsPassesStoreNothingAndCountTowardNoAd) {
    GameSDK::AdsSettings settings;
    settings.rewardReady = true;
    GameSDK::AdsService::Instance().SetSettings(settings);
    auto layout = LayoutReader::ReadLevel("Collect", "1|2|3", "Player|3_0;Coin|3_2;");
    ASSERT_TRUE(layout) << layout.error();
    ASSERT_TRUE(mgr->StartLevel(1));
    mgr->OnLevelPassed();
    world.RunFor(0.6f);
    ASSERT_EQ(mgr->passLevelCount(), 1);
    UIMgr::Instance()->ClosePanel(UIId::LevelPassedPanel);
    const GameData before = *GameDataMgr::Instance()->GetGameData();
    const auto reportsBefore = AnalyticsLines().size();

    ASSERT_TRUE(mgr->StartSharedLevel(*layout));
    EXPECT_TRUE(mgr->isSharedLevel());
    EXPECT_EQ(mgr->GetLevel(), LevelMgr::SHARED_LEVEL);
    EXPECT_EQ(mgr->levelMode(), LevelMode::Collect);
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_TRUE(mgr->RestartLevel());
        EXPECT_TRUE(mgr->isSharedLevel()) << "a restart plays the shared level again";
        mgr->OnLevelPassed();
        EXPECT_TRUE(mgr->isLevelPassed());
        const size_t opened = PassedProbePanel::s_OpenedAt.size();
        world.RunFor(0.6f);
        EXPECT_EQ(PassedProbePanel::s_OpenedAt.size(), opened + 1) << "the passed panel still follows";
        UIMgr::Instance()->ClosePanel(UIId::LevelPassedPanel);
    }
    EXPECT_EQ(mgr->passLevelCount(), 1);
    EXPECT_FALSE(GameSDK::AdsService::Instance().isShowing());
    EXPECT_EQ(AnalyticsLines().size(), reportsBefore);
    const GameData& after = *GameDataMgr::Instance()->GetGameData();
    EXPECT_EQ(after.GetLevel(), before.GetLevel());
    EXPECT_EQ(after.GetLevelData(LevelMgr::SHARED_LEVEL), nullptr);

    ASSERT_TRUE(mgr->StartLevel(1));
    EXPECT_FALSE(mgr->isSharedLevel());
    EXPECT_EQ(mgr->levelMode(), LevelMode::Escape);
}

TEST(LevelChapters, ChapterOfTheNextLevelToPlay) {
    const std::pair<int, int> cases[] = {{0, 1}, {8, 1}, {9, 2}, {17, 2}, {18, 3}, {44, 5}, {45, 6}};
    for (auto [level, chapter] : cases) EXPECT_EQ(LevelMgr::GetChaperByLevel(level), chapter) << level;
}

}  // namespace

// A level announces on the bus when its passed screen is due; the panel manager opens it. The manager's
// Init runs more than once in a game (the start scene, the world entry, a lost root): the announcement
// still opens the panel once, without a warning, and from the manager of the moment.
TEST_F(LevelFlow, AnAnnouncedPassOpensThePassedPanelOnceWhateverTheInits) {
    engine::ScopedLogCapture log;
    UIMgr::Instance()->Init();
    UIMgr::Instance()->Init();
    UIMgr* current = UIMgr::ResetInstance();
    current->Init();
    GameFrame::EventSystem::Instance()->Send(GameFrame::EventId::OnShowLevelPassed);
    ASSERT_GE(RunUntil([] { return !PassedProbePanel::s_OpenedAt.empty(); }), 0);
    world.Tick(1.f / 60);
    EXPECT_EQ(PassedProbePanel::s_OpenedAt.size(), 1u);
    EXPECT_TRUE(current->IsPanelOpened(UIId::LevelPassedPanel));
    EXPECT_FALSE(log->Contains("Already Register Same Event"));
}
