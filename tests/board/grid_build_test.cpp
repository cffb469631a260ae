/*
 * Builds boards from layout texts and checks the order and position of the cells, which entries
 * count as filling theirs, the tracks drawn and the layouts refused. The first three tests build
 * through MakeBoard and read the grid back by cell. The refusal test instantiates the grid
 * template itself, because it needs the result of Init and the state left after a failure.
 * SpawnCounter listens on the event bus while it lives, so it must exist before the build it is to
 * count.
 */
#include <gtest/gtest.h>

#include "board/limited_movable_board.h"
#include "board_fixture.h"
#include "engine/log.h"
#include "frame/event_system.h"

namespace {

class GridBuild : public BoardTest {};

// Counts OnGridSpawned announcements while it lives.
struct SpawnCounter {
    // The handler points at this object, so the destructor has to take it off the bus before count
    // is gone.
    SpawnCounter() { GameFrame::EventSystem::Instance()->Register(GameFrame::EventId::OnGridSpawned, Handler()); }
    ~SpawnCounter() { GameFrame::EventSystem::Instance()->UnRegister(GameFrame::EventId::OnGridSpawned, Handler()); }
    void On(int, const GameFrame::EventParam&) { ++count; }
    GameFrame::OnEvent Handler() { return GameFrame::OnEvent::Of(this, &SpawnCounter::On); }
    int count = 0;
};

TEST_F(GridBuild, CellsAreMadeColumnByColumnAndCentredOnTheBoard) {
    SpawnCounter spawned;
    Grid* grid = MakeBoard("", 4);
    EXPECT_EQ(spawned.count, 1);  // an empty layout still announces its board

    std::vector<std::string> names;
    for (engine::Transform* child : grid->transform().children())
        if (child->gameObject().GetComponent<GridItem>()) names.push_back(child->gameObject().name());
    ASSERT_EQ(names.size(), 16u);
    // Column by column on a board of 4 puts cell (row, col) at index col * 4 + row: index 4 is (0,
    // 1) and index 15 is (3, 3).
    EXPECT_EQ(names[0], "Grid_0_0");
    EXPECT_EQ(names[1], "Grid_1_0");
    EXPECT_EQ(names[3], "Grid_3_0");
    EXPECT_EQ(names[4], "Grid_0_1");
    EXPECT_EQ(names[15], "Grid_3_3");

    auto list = grid->GetGridItemList();
    ASSERT_EQ(list.size(), 16u);
    EXPECT_EQ(list[1]->row, 1);
    EXPECT_EQ(list[1]->col, 0);
    // Four cells one unit apart and centred on zero start at -(4 - 1) / 2 = -1.5 and end at 1.5.
    EXPECT_EQ(grid->GetGridItem(0, 0)->GetLocalPos(), engine::Vec3(-1.5f, -1.5f, 0));
    EXPECT_EQ(grid->GetGridItem(3, 3)->GetLocalPos(), engine::Vec3(1.5f, 1.5f, 0));

    // One step past each of the four edges. By list index alone (4, 0) would be 4, the place of
    // (0, 1), so row and column each need their own range check.
    for (auto [r, c] : {std::pair{-1, 0}, {0, 4}, {4, 0}, {0, -1}}) EXPECT_EQ(grid->GetGridItem(r, c), nullptr);

    // The direction is set here without playing a turn. With Right as the down end the line starts
    // at column 3 and covers the whole row, on both sides of the cell asked for.
    grid->m_CurDir = GridDir::Right;
    std::vector<std::pair<int, int>> line;
    for (GridItem* cell : grid->GetVerticalGridItems(*grid->GetGridItem(2, 1))) line.emplace_back(cell->row, cell->col);
    EXPECT_EQ(line, (std::vector<std::pair<int, int>>{{2, 3}, {2, 2}, {2, 1}, {2, 0}}));
}

TEST_F(GridBuild, PiecesAreRecordedButPickupsLeaveTheirCellsFree) {
    Grid* grid =
        MakeBoard("Player|3_1;Door|0_4;OneSideBoardVertical|2_2;MovableBoard|4_1;Star|5_5;Coin|6_6;Police|1_1");
    EXPECT_EQ(KindAt(grid, 3, 1), FilledObjType::Player);
    EXPECT_EQ(KindAt(grid, 4, 1), FilledObjType::MovableBoard);
    EXPECT_EQ(KindAt(grid, 1, 1), FilledObjType::Police);
    EXPECT_EQ(KindAt(grid, 2, 2), FilledObjType::StaticBoard);  // a one-side block is a fixed block

    GridItem* door = grid->GetGridItem(0, 4);
    EXPECT_TRUE(door->isFilled);
    EXPECT_EQ(door->filledObjType, FilledObjType::Door);
    // The door marks its cell and records its kind, yet IsFilled() must answer false so that a
    // piece can still move in.
    EXPECT_FALSE(door->IsFilled());
    EXPECT_NE(grid->door(), nullptr);

    for (auto [r, c] : {std::pair{5, 5}, {6, 6}}) {
        EXPECT_FALSE(grid->GetGridItem(r, c)->IsFilled());
        auto empty = grid->GetEmptyGridItemList(false);
        EXPECT_NE(std::find(empty.begin(), empty.end(), grid->GetGridItem(r, c)), empty.end());
    }
    auto withHero = grid->GetEmptyGridItemList(true);
    EXPECT_NE(std::find(withHero.begin(), withHero.end(), grid->GetGridItem(3, 1)), withHero.end());

    // Door, hero, loose block and police, in spawn order; one hero.
    EXPECT_EQ(grid->filledObjList().size(), 4u);
    EXPECT_EQ(grid->filledObjList()[0]->GetFilledObjType(), FilledObjType::Player);
    EXPECT_EQ(grid->playerList().size(), 1u);

    // Placing a piece again on its own cell keeps the record.
    FilledObjBase* hero = PieceAt(grid, 3, 1);
    hero->SetGridItem(grid->GetGridItem(3, 1));
    EXPECT_EQ(PieceAt(grid, 3, 1), hero);
    EXPECT_EQ(hero->transform().position(), grid->GetGridItem(3, 1)->GetPos());
}

TEST_F(GridBuild, TracksAreDrawnAlongTheirRowOrColumn) {
    // Several boards are built in this world in turn, so tracks of one already destroyed must not
    // enter the count.
    auto trackCount = [&] {
        int n = 0;
        for (auto* go : world.FindAll("BoardTrack")) n += go->isDestroyed() ? 0 : 1;
        return n;
    };
    Grid* grid = MakeBoard("LimitedMovableBoard|1_0_1_0_1_3;");
    // The six numbers are the block's cell, the track's start and its end: (1, 0) to (1, 3) takes
    // columns 0 to 3, both ends included, so 4 segments.
    EXPECT_EQ(trackCount(), 4);
    for (auto* go : world.FindAll("BoardTrack")) EXPECT_EQ(go->transform().localRotation(), 0.f);
    auto* block = dynamic_cast<LimitedMovableBoard*>(PieceAt(grid, 1, 0));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->initDir(), BoardDir::Horizontal);
    world.Destroy(grid->gameObject());

    engine::ScopedLogCapture log;
    grid = MakeBoard("LimitedMovableBoard|3_2_3_2_0_2;LimitedMovableBoard|5_5_4_4_5_6;");
    EXPECT_EQ(trackCount(), 0);  // swapped ends draw nothing; a diagonal track draws nothing either
    EXPECT_EQ(dynamic_cast<LimitedMovableBoard*>(PieceAt(grid, 3, 2))->initDir(), BoardDir::Vertical);
    EXPECT_EQ(dynamic_cast<LimitedMovableBoard*>(PieceAt(grid, 5, 5))->initDir(), BoardDir::None);
    EXPECT_TRUE(log->Contains("StartItem and endItem neigher in same row nor same col"));

    world.Destroy(grid->gameObject());
    grid = MakeBoard("LimitedMovableBoard|2_3_0_3_4_3;");
    EXPECT_EQ(trackCount(), 5);
    for (auto* go : world.FindAll("BoardTrack"))
        if (!go->isDestroyed()) {
            EXPECT_EQ(go->transform().localRotation(), 90.f);
        }
}

// A layout that does not fit its board is refused whole, naming the entry at fault, before a single cell
// or piece is made and without announcing a board.
TEST_F(GridBuild, LayoutsThatDoNotFitAreRefusedBeforeAnythingIsBuilt) {
    // One entry is 17 characters long, so the substr of 17 * 20 below keeps 20 whole entries. That
    // is under the limit of 49, and the shared cell is reported; with all 16000 the count is
    // reported instead, though the cells clash there too. A change to this text must change the 17
    // as well.
    std::string stacked;
    for (int i = 0; i < 16000; ++i) stacked += "MovableBoard|3_3;";
    std::string filled;  // every cell of the 7x7 board once, then one more: one entry too many
    // Pick-ups do not clash over a cell, but they do count as entries: 49 stars and one coin make
    // 50.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) filled += "Star|" + std::to_string(r) + "_" + std::to_string(c) + ";";
    struct Case {
        std::string layout, message;
    } cases[] = {
        {"Player|1_1;MovableBoard|7_0;Door|0_4;", "entry 2 'MovableBoard|7_0;': cell (7, 0) is off the 7x7 board"},
        {"Player|-1_3;", "entry 1 'Player|-1_3;': cell (-1, 3) is off the 7x7 board"},
        {"Player|1_1;Door|0_4;Police|1_1;", "entry 3 'Police|1_1;': cell (1, 1) already holds entry 1 'Player|1_1;'"},
        {"LimitedMovableBoard|2_2_2_0_2_4;Door|2_2;", "entry 2 'Door|2_2;': cell (2, 2) already holds entry 1"},
        {stacked, "16000 entries, more than the 49 cells of the board"},
        {stacked.substr(0, 17 * 20), "entry 2 'MovableBoard|3_3;': cell (3, 3) already holds entry 1"},
        {filled + "Coin|0_0;", "50 entries, more than the 49 cells"},
    };
    for (const Case& c : cases) {
        SpawnCounter spawned;
        engine::ScopedLogCapture log;
        // The reader knows no board size and accepts even a row of -1, so each of these layouts
        // has to pass here and fail only in Init.
        auto list = LayoutReader::ReadFilledObjs(c.layout);
        ASSERT_TRUE(list.ok()) << list.error();
        Grid* grid = engine::Resources::Instantiate(Grid::TEMPLATE_PATH)->GetComponent<Grid>();
        EXPECT_FALSE(grid->Init(*list)) << c.message;
        EXPECT_TRUE(grid->GetGridItemList().empty()) << c.message;
        EXPECT_EQ(grid->transform().children().size(), 1u) << "only the template's frame: " << c.message;
        EXPECT_EQ(spawned.count, 0);
        EXPECT_TRUE(log->Contains("Cannot build the board: ")) << c.message;
        EXPECT_TRUE(log->Contains(c.message)) << (log->Texts().empty() ? "" : log->Texts().back());
        world.Destroy(grid->gameObject());
    }
    // What does fit: pick-ups and tracks share cells with the pieces, and a full board is fine.
    for (const std::string& layout :
         {std::string("Player|1_1;Star|1_1;Coin|1_1;VerticalTrack|1_1;Door|0_4;"), filled}) {
        auto list = LayoutReader::ReadFilledObjs(layout);
        Grid* grid = engine::Resources::Instantiate(Grid::TEMPLATE_PATH)->GetComponent<Grid>();
        EXPECT_TRUE(grid->Init(*list)) << layout;
        world.Destroy(grid->gameObject());
    }
}

}  // namespace
