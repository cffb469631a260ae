// Teaching cards: what a level shows for the first time is introduced once, in the table's order, with
// the table's texts; a tap goes on, a turn puts the card away and still turns, and nothing shown comes
// back after a restart of the game.
#include "ui/teaching_card.h"

#include "engine/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tables/td_teaching_table.h"
#include "tests/ui/screens_fixture.h"
#include "ui/main_game_panel.h"
#include "ui/teaching_mgr.h"

namespace {

class TeachingCardTest : public ScreensTest {
protected:
    TeachingCardTest() {
        // The cards of the test's own table, so that rewording the shipped one changes nothing here.
        std::string text =
            "Card\tTopic\tPicture\tBadge\tLine\nint\tstring\tstring\tstring\tstring\n"
            "TeachingID\tTopic\tPicture\tBadge\tLine\n"
            "1\tHalfTurn\tui/round\t180\tHalf a turn is free.\n"
            "2\tMovableBoard\tpiece/movable\t\tBlocks fall too.\n"
            "3\tStar\tpiece/star\t\tTake the star.\n"
            "4\tCoin\tpiece/coin\t\tThe hero takes coins.\n"
            "5\tCollect\tpiece/coin\t\tTake every coin.\n";
        TDTeachingTable::Parse(TableBytes(text.begin(), text.end()));
        std::string levels =
            "Level\tMode\tMoves\tPieces\nint\tstring\tstring\tstring\n"
            "LevelID\tLevelMode\tStarMoveCount\tFilledObjsConfig\n"
            "1\tEscape\t1|2|3\tPlayer|0_0;Door|0_6;StaticBoard|1_3;MovableBoard|3_0;Star|0_3;\n"
            "2\tEscape\t1|2|3\tPlayer|0_0;Door|0_6;MovableBoard|3_0;\n"
            "3\tCollect\t1|2|3\tPlayer|0_0;Door|6_0;Coin|0_2;Coin|0_4;\n";
        TDLevelTable::Parse(TableBytes(levels.begin(), levels.end()));
    }

    // Level `level` in play under the in-game panel, as after a level button's wipe.
    TeachingCard* Play(int level) {
        EXPECT_TRUE(Levels()->StartLevel(level));
        if (!ui->IsPanelOpened(UIId::MainGamePanel)) ui->OpenPanel(UIId::MainGamePanel);
        Frame();
        auto* panel = Panel<MainGamePanel>(UIId::MainGamePanel);
        return panel ? panel->m_TeachingCard : nullptr;
    }
    void Tap() {
        ASSERT_TRUE(Click(UIId::MainGamePanel, "m_TeachingCard"));
        Frame();
    }
};

TEST_F(TeachingCardTest, ShowsEachNewThingOnceInTableOrderWithTheTablesTexts) {
    TeachingCard* card = Play(1);
    ASSERT_NE(card, nullptr);
    for (const char* topic : {"HalfTurn", "MovableBoard", "Star"}) {
        ASSERT_TRUE(card->isShowing()) << topic;
        EXPECT_EQ(card->topic(), topic);
        EXPECT_TRUE(TeachingMgr::Instance()->IsSeen(topic)) << "seen as soon as shown";
        Tap();
    }
    EXPECT_FALSE(card->isShowing());
    EXPECT_FALSE(card->gameObject()->activeSelf());
    EXPECT_FALSE(TeachingMgr::Instance()->IsSeen("Coin"));

    // The card's content is the table's row.
    ASSERT_NE(Play(3), nullptr);
    EXPECT_EQ(card->topic(), "Coin");
    EXPECT_EQ(card->m_LineText->text(), "The hero takes coins.");
    EXPECT_EQ(card->m_PictureImg->sprite(), "piece/coin");
    Tap();
    EXPECT_EQ(card->topic(), "Collect");

    // Met before: restarting, replaying or a later level with the same pieces shows nothing, also after
    // a restart of the game (the store read again from its file).
    engine::PlayerPrefs::Reload();
    for (int level : {1, 2, 3}) {
        Play(level);
        EXPECT_FALSE(card->isShowing()) << "level " << level;
    }
}

// A turn puts away only the card in front and is made as usual; the next card comes once the turn is
// over, and one not shown yet stays new. A turn that passes the level puts every card away.
TEST_F(TeachingCardTest, ATurnPutsAwayOnlyTheCardInFront) {
    const struct {
        const char* button;
        bool passes;  // the clockwise turn slides the hero along the floor into the door
    } cases[] = {{"m_ClockwiseBtn", true}, {"m_UnclockwiseBtn", false}, {"m_FlipBtn", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        for (const char* topic : {"HalfTurn", "MovableBoard", "Star"})
            engine::PlayerPrefs::DeleteKey(std::string(TeachingMgr::SEEN_KEY_PREFIX) + topic);
        TeachingCard* card = Play(1);
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->topic(), "HalfTurn");
        ASSERT_TRUE(Click(UIId::MainGamePanel, c.button)) << "not covered by the card";
        EXPECT_TRUE(Levels()->IsRotating());
        Frame();
        EXPECT_FALSE(card->isShowing()) << "the card in front goes with the turn";
        EXPECT_FALSE(TeachingMgr::Instance()->IsSeen("MovableBoard"));
        Run(0.2f);
        EXPECT_FALSE(card->isShowing()) << "nothing comes while the board turns";
        Run(1.2f);
        if (c.passes) {
            EXPECT_FALSE(card->isShowing()) << "a pass puts every card away";
            EXPECT_FALSE(card->isWaiting());
            EXPECT_FALSE(TeachingMgr::Instance()->IsSeen("MovableBoard"));
            continue;
        }
        ASSERT_TRUE(card->isShowing()) << "the next card once the turn is over";
        EXPECT_EQ(card->topic(), "MovableBoard");
        EXPECT_TRUE(TeachingMgr::Instance()->IsSeen("MovableBoard"));
        EXPECT_FALSE(TeachingMgr::Instance()->IsSeen("Star"));
        // A second turn (one that does not pass): the card after it.
        ASSERT_TRUE(Click(UIId::MainGamePanel, "m_UnclockwiseBtn"));
        Frame();
        EXPECT_FALSE(card->isShowing());
        Run(1.4f);
        ASSERT_TRUE(card->isShowing());
        EXPECT_EQ(card->topic(), "Star");
    }
}

// The arrow of a card shows where: over the board for the swipe, above the buttons for a button; a card
// without one shows neither, and the swipe arrow moves while the card is up.
TEST_F(TeachingCardTest, TheArrowShowsTheSwipeOrTheButtons) {
    std::string text =
        "Card\tTopic\tPicture\tBadge\tLine\tArrow\nint\tstring\tstring\tstring\tstring\tstring\n"
        "TeachingID\tTopic\tPicture\tBadge\tLine\tPointer\n"
        "1\tGoal\tpiece/door\t\tBring the hero to the door.\tswipe\n"
        "2\tHalfTurn\tui/round\t180\tHalf a turn is free.\tbuttons\n"
        "3\tMovableBoard\tpiece/movable\t\tBlocks fall too.\t\n";
    TDTeachingTable::Parse(TableBytes(text.begin(), text.end()));
    TeachingCard* card = Play(1);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->m_SwipePointer, nullptr);
    ASSERT_NE(card->m_ButtonPointer, nullptr);
    const struct {
        const char* topic;
        bool swipe, buttons;
    } cases[] = {{"Goal", true, false}, {"HalfTurn", false, true}, {"MovableBoard", false, false}};
    for (const auto& c : cases) {
        ASSERT_EQ(card->topic(), c.topic);
        auto* swipe = card->m_SwipePointer->gameObject();
        auto* buttons = card->m_ButtonPointer->gameObject();
        EXPECT_EQ(swipe->activeInHierarchy(), c.swipe) << c.topic;
        EXPECT_EQ(buttons->activeInHierarchy(), c.buttons) << c.topic;
        if (c.swipe) {
            auto* rt = swipe->GetComponent<engine::RectTransform>();
            const float before = rt->anchoredPosition().x;
            Run(0.3f);
            EXPECT_LT(rt->anchoredPosition().x, before) << "the arrow slides the way of the swipe";
        }
        Tap();
    }
    EXPECT_FALSE(card->m_ButtonPointer->gameObject()->activeSelf()) << "no arrow stays once the cards are done";
}

// "First time" is read from what the level holds, so moving levels around teaches at the right time.
TEST(TeachingTopics, ALevelShowsATopicWhenItsLayoutOrModeHasIt) {
    auto layout = [](const char* text) { return LayoutReader::ReadFilledObjs(text).value(); };
    const struct {
        const char* topic;
        const char* layout;
        LevelMode mode;
        bool shows;
    } cases[] = {
        {"HalfTurn", "Player|0_0;", LevelMode::Escape, true},
        {"MovableBoard", "Player|0_0;MovableBoard|1_1;", LevelMode::Escape, true},
        {"MovableBoard", "Player|0_0;Police|1_1;", LevelMode::Escape, false},
        {"LimitedMovableBoard", "Player|0_0;LimitedMovableBoard|1_1_1_0_1_3;", LevelMode::Escape, true},
        {"Coin", "Player|0_0;Coin|1_1;", LevelMode::Escape, true},
        {"Collect", "Player|0_0;Coin|1_1;", LevelMode::Escape, false},
        {"Collect", "Player|0_0;Coin|1_1;", LevelMode::Collect, true},
        {"Police", "Player|0_0;Police|1_1;", LevelMode::Escape, true},
        {"OneSideBoard", "Player|0_0;OneSideBoardVertical|1_1;", LevelMode::Escape, true},
        {"OneSideBoard", "Player|0_0;OneSideBoardHorizontal|1_1;", LevelMode::Escape, true},
        {"Star", "Player|0_0;StaticBoard|1_1;", LevelMode::Escape, false},
        {"Goal", "Player|0_0;Door|0_6;", LevelMode::Escape, true},
        {"Goal", "Player|0_0;Coin|1_1;", LevelMode::Collect, false},
        {"CollectDoor", "Player|0_0;Door|6_6;Coin|1_1;", LevelMode::Collect, true},
        {"CollectDoor", "Player|0_0;Coin|1_1;", LevelMode::Collect, false},
        {"TwoHeroes", "Player|0_0;Player|0_3;Door|0_6;", LevelMode::Escape, true},
        {"TwoHeroes", "Player|0_0;Door|0_6;", LevelMode::Escape, false},
        // The door takes the loose block on the shortest road (the half turn sends the block at 3_5 up
        // into it) in the first; in the second the block stands beside the road.
        {"DoorSwallow", "Player|0_5;Door|1_1;StaticBoard|3_4;StaticBoard|5_5;MovableBoard|0_3;MovableBoard|0_4;",
         LevelMode::Escape, false},
        {"DoorSwallow", "Player|0_4;Door|5_5;StaticBoard|1_3;StaticBoard|6_5;MovableBoard|0_1;MovableBoard|0_0;",
         LevelMode::Escape, true},
        {"DoorSwallow", "Player|0_0;Door|0_6;", LevelMode::Escape, false},
        {"Dragon", "Player|0_0;", LevelMode::Escape, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TeachingMgr::LevelShows(c.topic, layout(c.layout), c.mode), c.shows) << c.topic << " " << c.layout;
}

}  // namespace

// The shipped table: every card is about a topic the game knows, has its picture and its line, and
// every topic the game knows has a card.
TEST_F(ScreensTest, TheShippedTeachingCardsCoverEveryTopic) {
    ASSERT_TRUE(TeachingMgr::Instance()->EnsureTable());
    std::vector<std::string> topics;
    for (const auto& row : TDTeachingTable::dataList()) {
        EXPECT_TRUE(TeachingMgr::IsKnownTopic(row->topic())) << row->topic();
        EXPECT_FALSE(row->picture().empty()) << row->topic();
        EXPECT_FALSE(row->line().empty()) << row->topic();
        topics.push_back(row->topic());
    }
    for (const char* topic : {"Goal", "HalfTurn", "MovableBoard", "DoorSwallow", "Star", "LimitedMovableBoard", "Coin",
                              "Collect", "CollectDoor", "Police", "OneSideBoard", "TwoHeroes"})
        EXPECT_NE(std::find(topics.begin(), topics.end(), topic), topics.end()) << topic;
}
