// The level editor driven as a designer does: palette clicks, mouse clicks on cells, the play button.
#include <gtest/gtest.h>

#include "board/layout_reader.h"
#include "board/share_code.h"
#include "editor/filled_obj_btn.h"
#include "editor_fixture.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

TEST_F(EditorTest, EmptyBoardPlayTestLogsAnEmptyLayoutAndCopiesItsShareCode) {
    StartEditor();
    engine::ScopedLogCapture log;
    EXPECT_EQ(PlayTest(), "");
    EXPECT_TRUE(log->Contains("LevelConfig: "));
    const std::string code = ShareCode::Encode("Escape", "3|5|6", "");
    EXPECT_TRUE(log->Contains("ShareCode: " + code));
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(clipboard[0], code);
    EXPECT_EQ(panel()->playLabel(), "EDITOR");
    Click("m_PlayBtn");
    EXPECT_EQ(panel()->playLabel(), "PLAY");
    EXPECT_TRUE(panel()->isEditing());
}

// The play-test says when the layout cannot be played as a level, and why; a playable one says nothing.
TEST_F(EditorTest, PlayTestSaysWhenTheLayoutCannotBePlayed) {
    StartEditor();
    Place("Door", {{0, 4}});
    engine::ScopedLogCapture log;
    PlayTest();
    EXPECT_TRUE(log->Contains("This level cannot be played: it has no hero"));
    Click("m_PlayBtn");
    Place("Player", {{3, 1}});
    log->Clear();
    PlayTest();
    EXPECT_FALSE(log->Contains("cannot be played"));
}

TEST_F(EditorTest, PlacementsMakeTheLayoutStringAndItsFile) {
    StartEditor();
    Place("Player", {{3, 1}});
    Place("Door", {{0, 4}});
    Place("Star", {{3, 3}, {5, 5}});
    engine::ScopedLogCapture log;
    EXPECT_EQ(PlayTest(), "Player|3_1;Door|0_4;Star|3_3;Star|5_5;");
    EXPECT_TRUE(log->Contains("LevelConfig: Player|3_1;Door|0_4;Star|3_3;Star|5_5;"));
    auto file = engine::Storage::ReadFile((m_Folder / LevelDesignMgr::LAST_LEVEL_FILE).string());
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(*file, "Player|3_1;Door|0_4;Star|3_3;Star|5_5;\n");
}

TEST_F(EditorTest, TrackBlocksSpanTheTracksOfTheirLine) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> horizontal, vertical;
        std::pair<int, int> block;
        const char* layout;
    };
    const Case cases[] = {
        // Columns 2 and 3 hold no track: the span still runs from the first to the last one.
        {"row", {{2, 1}, {2, 4}}, {}, {2, 4}, "LimitedMovableBoard|2_4_2_1_2_4;"},
        {"bare cell", {{2, 1}}, {}, {4, 4}, "LimitedMovableBoard|4_4_4_4_4_4;"},
        // A vertical track under the block: the column's records count, the row's do not.
        {"column", {{1, 3}}, {{0, 3}, {5, 3}}, {5, 3}, "LimitedMovableBoard|5_3_0_3_5_3;"},
    };
    StartEditor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.horizontal.empty()) Place("HorizontalTrack", c.horizontal);
        if (!c.vertical.empty()) Place("VerticalTrack", c.vertical);
        Place("LimitedMovableBoard", {c.block});
        EXPECT_EQ(PlayTest(), c.layout);
        // Back to editing and start over on the next case: erase everything placed.
        Click("m_PlayBtn");
        Click("None");
        for (auto cell : c.horizontal) MouseCell(cell.first, cell.second);
        for (auto cell : c.vertical) MouseCell(cell.first, cell.second);
        MouseCell(c.block.first, c.block.second);
        EXPECT_TRUE(design()->trackList().empty());
        EXPECT_EQ(PlayTest(), "");
        Click("m_PlayBtn");
    }
}

TEST_F(EditorTest, ErasingRemovesPiecesPicturesAndPlacements) {
    StartEditor();
    Place("HorizontalTrack", {{1, 1}, {1, 2}});
    Place("Star", {{4, 4}});
    Place("MovableBoard", {{3, 3}});
    ASSERT_EQ(PlayTest(), "Star|4_4;MovableBoard|3_3;");
    Click("m_PlayBtn");

    // The records point into the rebuilt board: erasing keeps working after a round of play-testing.
    engine::GameObject* track = design()->trackList().at(0).trackObj.get();
    ASSERT_EQ(design()->starList().size(), 1u);
    engine::GameObject* star = design()->starList().at(0).starObj.get();
    ASSERT_NE(track, nullptr);
    ASSERT_NE(star, nullptr);
    engine::Ref<engine::GameObject> trackRef(track), starRef(star);

    Click("None");
    MouseCell(1, 1);
    MouseCell(4, 4);
    MouseCell(3, 3);
    EXPECT_FALSE(trackRef);
    EXPECT_FALSE(starRef);
    EXPECT_EQ(design()->trackList().size(), 1u);
    EXPECT_TRUE(design()->starList().empty());
    EXPECT_FALSE(grid()->GetGridItem(3, 3)->IsFilled());
    EXPECT_EQ(PlayTest(), "");

    // The remaining rebuilt track still guides a block placed on it.
    Click("m_PlayBtn");
    Place("HorizontalTrack", {{1, 4}});
    Place("LimitedMovableBoard", {{1, 2}});
    EXPECT_EQ(PlayTest(), "LimitedMovableBoard|1_2_1_2_1_4;");
}

TEST_F(EditorTest, SwitchingBackUndoesThePlayTest) {
    StartEditor();
    Place("MovableBoard", {{5, 2}});
    Place("StaticBoard", {{0, 0}});
    const std::string layout = PlayTest();
    // Play-testing: the loose block falls to the floor after a turn and back.
    Click("m_ClockwiseBtn");
    world.RunFor(1.5f);
    Click("m_UnclockwiseBtn");
    world.RunFor(1.5f);
    EXPECT_FALSE(grid()->GetGridItem(5, 2)->IsFilled());
    EXPECT_EQ(grid()->GetCurDir(), Grid::GridDir::Top);

    Click("m_PlayBtn");
    EXPECT_EQ(grid()->GetGridItem(5, 2)->filledObjType, FilledObjType::MovableBoard);
    EXPECT_EQ(grid()->GetGridItem(0, 0)->filledObjType, FilledObjType::StaticBoard);
    EXPECT_EQ(design()->levelConfig(), layout);
    EXPECT_EQ(LayoutString(design()->filledObjConfigList()), layout);
    EXPECT_FALSE(design()->isRotating());
}

// The play-test is played like a level: undo takes back each move (the designer's tracks stay drawn on
// the rebuilt board), the hint lights the turn button of a shortest way, and a move that closes the way
// lights the stuck cue until it is undone. Switching back to editing still brings back the board as
// designed.
TEST_F(EditorTest, PlayTestingHasUndoHintsAndTheStuckCue) {
    StartEditor();
    // R then L leaves the hero where no turn brings it to the door; L at the start passes.
    Place("Player", {{1, 2}});
    Place("Door", {{1, 4}});
    Place("StaticBoard", {{0, 2}, {5, 0}, {6, 4}});
    Place("HorizontalTrack", {{3, 0}, {3, 1}});
    const std::string layout = PlayTest();
    DesignGamePanel* p = panel();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(design()->CanUndo()) << "nothing to take back at the start";

    Click("m_HintBtn");
    world.RunFor(0.2f);
    EXPECT_EQ(p->shownHint(), HintKind::Clockwise);
    EXPECT_TRUE(p->m_ClockwiseGlow->gameObject()->activeSelf());

    Click("m_UnclockwiseBtn");
    EXPECT_EQ(p->shownHint(), HintKind::None) << "a move puts the hint out";
    world.RunFor(1.2f);
    Click("m_ClockwiseBtn");
    world.RunFor(1.2f);
    EXPECT_TRUE(design()->IsStuck());
    EXPECT_TRUE(p->isStuckCueShown());
    EXPECT_TRUE(p->m_StuckText->gameObject()->activeSelf());
    EXPECT_TRUE(p->m_UndoGlow->gameObject()->activeSelf());

    Click("m_UndoBtn");
    world.RunFor(0.5f);
    EXPECT_FALSE(p->isStuckCueShown());
    EXPECT_EQ(grid()->GetCurDir(), Grid::GridDir::Left);
    EXPECT_EQ(design()->play()->position().moves, 1);
    Click("m_UndoBtn");
    world.RunFor(0.5f);
    EXPECT_EQ(grid()->GetCurDir(), Grid::GridDir::Top);
    EXPECT_EQ(grid()->GetGridItem(1, 2)->filledObjType, FilledObjType::Player);
    EXPECT_FALSE(design()->CanUndo());
    EXPECT_EQ(design()->trackList().size(), 2u) << "the designer's tracks stand on the rebuilt board";
    for (const TrackItem& t : design()->trackList()) EXPECT_TRUE(t.trackObj) << "drawn on the board there is now";

    // The hero goes through the door: the pass, and nothing left to undo.
    Click("m_ClockwiseBtn");
    world.RunFor(1.5f);
    EXPECT_TRUE(design()->play()->shown().passed);
    EXPECT_FALSE(design()->CanUndo());

    Click("m_PlayBtn");
    EXPECT_EQ(design()->levelConfig(), layout);
    EXPECT_EQ(grid()->GetGridItem(1, 2)->filledObjType, FilledObjType::Player);
    EXPECT_EQ(design()->trackList().size(), 2u);
    EXPECT_FALSE(design()->isRotating());
    EXPECT_EQ(design()->play(), nullptr);
    EXPECT_FALSE(p->isStuckCueShown());
}

TEST_F(EditorTest, SwitchingBackDuringATurnLeavesTheButtonsWorking) {
    StartEditor();
    PlayTest();
    Click("m_ClockwiseBtn");
    ASSERT_TRUE(design()->isRotating());
    Click("m_PlayBtn");  // the board is rebuilt before the turn ends
    EXPECT_FALSE(design()->isRotating());
    Click("m_PlayBtn");
    Click("m_FlipBtn");
    EXPECT_TRUE(design()->isRotating());
    world.RunFor(2.f);
    EXPECT_FALSE(design()->isRotating());
}

TEST_F(EditorTest, ClicksThatPlaceNothing) {
    StartEditor();
    // No marker held: a click on a cell does nothing.
    MouseCell(2, 2);
    EXPECT_EQ(PlayTest(), "");
    Click("m_PlayBtn");

    // Beside the board (above its top edge, and in a corner of the screen): nothing, marker kept.
    Click("Coin");
    engine::Vec2 top = CellPx(6, 3);
    Mouse({top.x, top.y - 120});
    Mouse({5, 5});
    ASSERT_NE(panel()->itemObjRt(), nullptr);
    EXPECT_EQ(PlayTest(), "");
    Click("m_PlayBtn");

    // A right click puts the marker away; the next left click places nothing.
    MouseCell(2, 2, 1);
    EXPECT_EQ(panel()->itemObjRt(), nullptr);
    EXPECT_EQ(panel()->itemObjType(), FilledObjType::None);
    MouseCell(2, 2);
    EXPECT_EQ(PlayTest(), "");
}

// A kind still held when play-testing starts neither shows nor lands on the board until editing resumes.
TEST_F(EditorTest, AHeldMarkerWaitsOutThePlayTest) {
    StartEditor();
    Place("StaticBoard", {{3, 3}});
    const std::string layout = PlayTest();
    MouseCell(0, 0);
    EXPECT_FALSE(panel()->itemObjRt()->gameObject()->activeSelf());
    EXPECT_EQ(design()->levelConfig(), layout);
    EXPECT_EQ(grid()->GetGridItem(0, 0)->filledObj.get(), nullptr);

    Click("m_PlayBtn");
    MouseCell(0, 0);
    EXPECT_TRUE(panel()->itemObjRt()->gameObject()->activeSelf());
    EXPECT_NE(grid()->GetGridItem(0, 0)->filledObj.get(), nullptr);
}

TEST_F(EditorTest, OneMarkerShowsTheKindHeldAndFollowsThePointer) {
    StartEditor();
    Click("Star");
    Click("None");
    auto markers = world.FindAll("FilledObjBtn");
    ASSERT_EQ(markers.size(), 1u);
    auto* image = markers[0]->GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite(), *markers[0]->GetComponent<FilledObjBtn>()->SpriteOf(FilledObjType::None));
    EXPECT_EQ(panel()->itemObjType(), FilledObjType::None);

    // Over a cell, the marker's centre is at the pointer.
    engine::Vec2 px = CellPx(1, 5);
    engine::InputState::QueueMouseMove(px);
    world.Tick(1.f / 60);
    world.Tick(1.f / 60);
    engine::Vec2 centre = panel()->itemObjRt()->screenCenter();
    EXPECT_NEAR(centre.x, px.x, 1.f);
    EXPECT_NEAR(centre.y, px.y, 1.f);
}

TEST_F(EditorTest, FilledObjBtnKeepsItsPictureForAnUnknownKind) {
    engine::World& w = world;
    engine::GameObject* go = w.CreateObject("Btn");
    auto* image = go->AddComponent<engine::Image>();
    auto* btn = go->AddComponent<FilledObjBtn>();
    *btn->SpriteOf(FilledObjType::Coin) = "test/coin";
    btn->SetType(FilledObjType::Coin);
    EXPECT_EQ(image->sprite(), "test/coin");
    btn->SetType(static_cast<FilledObjType>(42));
    EXPECT_EQ(image->sprite(), "test/coin");
}

// Every switch to play-testing shares the level: the code decodes to the layout written beside it, a
// mode from its pieces and thresholds that start from its fewest moves; the panel shows the code.
TEST_F(EditorTest, PlayTestSharesTheLevelAsACodeThePanelShowsAndTheClipboardHolds) {
    StartEditor();
    // One quarter turn drops the hero along the bottom row into the door.
    Place("Player", {{0, 0}});
    Place("Door", {{0, 6}});
    std::string layout = PlayTest();
    ASSERT_EQ(clipboard.size(), 1u);
    auto shared = ShareCode::Decode(clipboard.back());
    ASSERT_TRUE(shared) << shared.error();
    EXPECT_EQ(shared->layout, layout);
    EXPECT_EQ(shared->mode, "Escape");
    EXPECT_EQ(shared->stars, "1|3|4");
    EXPECT_EQ(design()->shareCode(), clipboard.back());
    EXPECT_NE(panel()->m_ShareCodeText->text().find(clipboard.back().substr(0, 20)), std::string::npos);

    // Coins and no door: a Collect level.
    Click("m_PlayBtn");
    Place("None", {{0, 6}});
    Place("Coin", {{3, 3}});
    PlayTest();
    shared = ShareCode::Decode(clipboard.back());
    ASSERT_TRUE(shared) << shared.error();
    EXPECT_EQ(shared->mode, "Collect");
    EXPECT_EQ(shared->layout, "Player|0_0;Coin|3_3;");
}
