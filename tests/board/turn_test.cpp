#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "board/limited_movable_board.h"
#include "board/player_controller.h"
#include "board_fixture.h"
#include "engine/log.h"
#include "engine/physics2d.h"

namespace {

class Turn : public BoardTest {};

float Upright(float deg) {
    float w = engine::WrapDeg(deg);
    return std::min(w, 360.f - w);
}

bool Near(engine::Vec3 a, engine::Vec3 b) { return engine::Vec3::Distance(a, b) < 1e-3f; }

TEST_F(Turn, DirectionSuccession) {
    struct Case {
        GridDir before, cw, ccw, half;
    };
    const Case cases[] = {
        {GridDir::Top, GridDir::Right, GridDir::Left, GridDir::Down},
        {GridDir::Right, GridDir::Down, GridDir::Top, GridDir::Left},
        {GridDir::Down, GridDir::Left, GridDir::Right, GridDir::Top},
        {GridDir::Left, GridDir::Top, GridDir::Down, GridDir::Right},
    };
    engine::ScopedLogCapture log;
    Grid* grid = MakeBoard("");
    for (const Case& c : cases) {
        grid->m_CurDir = c.before;
        grid->ResetDirAfterRotate(true);
        EXPECT_EQ(grid->GetCurDir(), c.cw);
        grid->m_CurDir = c.before;
        grid->ResetDirAfterRotate(false);
        EXPECT_EQ(grid->GetCurDir(), c.ccw);
        grid->m_CurDir = c.before;
        grid->ResetDirAfterFlip();
        EXPECT_EQ(grid->GetCurDir(), c.half);
    }
    EXPECT_TRUE(log->Contains("Current dir is: Right"));
}

TEST_F(Turn, TimeLineOfAQuarterTurn) {
    Grid* grid = MakeBoard("Player|3_3;");
    auto* hero = PieceAt(grid, 3, 3);
    std::vector<double> reported;
    TurnBoard(grid, true, [&] { reported.push_back(world.time()); });
    EXPECT_EQ(grid->GetCurDir(), GridDir::Right);  // the direction changes as the turn starts

    world.RunFor(0.3f);
    EXPECT_GT(Upright(grid->transform().rotation() + 90), 1.f);  // still turning
    world.RunFor(0.25f);
    EXPECT_LT(Upright(grid->transform().rotation() + 90), 1e-3f);
    engine::Vec3 before = hero->transform().position();
    world.RunFor(0.03f);  // 0.58 s: the pass has not run
    EXPECT_TRUE(Near(hero->transform().position(), before));
    world.RunFor(0.07f);  // 0.65 s: sliding to the last column
    EXPECT_FALSE(Near(hero->transform().position(), before));
    EXPECT_TRUE(reported.empty());
    world.RunFor(0.4f);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0], 1.0, 1.5 / 60);
    EXPECT_EQ(KindAt(grid, 3, 6), FilledObjType::Player);  // a lone hero going Right ends in the last column
    EXPECT_EQ(KindAt(grid, 3, 3), FilledObjType::None);
}

TEST_F(Turn, HalfTurnReportsOnceWhenOver) {
    Grid* grid = MakeBoard("");
    std::vector<double> reported;
    FlipBoard(grid, [&] { reported.push_back(world.time()); });
    world.RunFor(1.2f);
    // Not at 0.5 s as well: a turn accepted then would let the flip's fall read the next direction.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0], 1.0, 1.5 / 60);
    EXPECT_EQ(grid->GetCurDir(), GridDir::Down);
}

TEST_F(Turn, GravityThroughTheBoard) {
    struct Case {
        const char* layout;
        GridDir dir;
        std::vector<std::tuple<int, int, FilledObjType>> after;
    };
    const Case cases[] = {
        // A fixed floor: block and hero stack on it.
        {"StaticBoard|1_0;MovableBoard|3_0;Player|4_0;",
         GridDir::Top,
         {{1, 0, FilledObjType::StaticBoard},
          {2, 0, FilledObjType::MovableBoard},
          {3, 0, FilledObjType::Player},
          {4, 0, FilledObjType::None}}},
        // Only fixed pieces: nothing moves.
        {"StaticBoard|2_2;OneSideBoardHorizontal|5_2;",
         GridDir::Down,
         {{2, 2, FilledObjType::StaticBoard}, {5, 2, FilledObjType::StaticBoard}}},
        // The police block falls like a loose block; pieces in other lines do not stop it.
        {"Police|1_5;MovableBoard|0_4;",
         GridDir::Right,
         {{1, 6, FilledObjType::Police}, {0, 6, FilledObjType::MovableBoard}}},
        // Two pieces one above the other, each falling one cell: the lower one leaves its cell first.
        {"MovableBoard|1_0;Player|2_0;",
         GridDir::Top,
         {{0, 0, FilledObjType::MovableBoard}, {1, 0, FilledObjType::Player}, {2, 0, FilledObjType::None}}},
    };
    for (const Case& c : cases) {
        Grid* grid = MakeBoard(c.layout);
        FallNow(grid, c.dir);
        world.RunFor(1.f);
        for (auto [r, col, kind] : c.after)
            EXPECT_EQ(KindAt(grid, r, col), kind) << c.layout << " at " << r << "," << col;
        // Every piece stands on the cell it is recorded in.
        for (GridItem* cell : grid->GetGridItemList())
            if (FilledObjBase* p = cell->filledObj.get()) {
                EXPECT_EQ(p->curGridItem(), cell) << c.layout;
                EXPECT_TRUE(Near(p->transform().position(), cell->GetPos())) << c.layout;
            }
        world.Destroy(grid->gameObject());
        world.RunFrames(1);
    }
}

TEST_F(Turn, DoorTakesWhateverFallsOntoIt) {
    Grid* grid = MakeBoard("Door|0_0;MovableBoard|2_0;Player|3_0;");
    auto moves = GravityPass(grid->GetGravityBoard(), GridDir::Top);
    ASSERT_EQ(moves.size(), 2u);
    for (const auto& m : moves) EXPECT_EQ(m.to, (CellPos{0, 0}));
    FilledObjBase* block = PieceAt(grid, 2, 0);
    FilledObjBase* hero = PieceAt(grid, 3, 0);
    FallNow(grid);
    world.RunFor(0.5f);
    EXPECT_TRUE(Near(block->transform().position(), grid->GetGridItem(0, 0)->GetPos()));
    EXPECT_TRUE(Near(hero->transform().position(), grid->GetGridItem(0, 0)->GetPos()));
}

TEST_F(Turn, SwallowedPieceShrinksAndLeavesTheBoard) {
    Grid* grid = MakeBoard("Door|0_0;MovableBoard|5_0;");
    FilledObjBase* block = PieceAt(grid, 5, 0);
    GridItem* doorCell = grid->GetGridItem(0, 0);
    FallNow(grid);
    world.RunFor(0.1f);  // mid-slide
    grid->OnFilledObjEnterDoor(block, doorCell);
    EXPECT_EQ(doorCell->filledObjType, FilledObjType::MovableBoard);  // stopped in the door's cell at once
    EXPECT_TRUE(Near(block->transform().position(), doorCell->GetPos()));
    engine::Ref<FilledObjBase> ref(block);
    world.RunFor(0.3f);
    EXPECT_TRUE(ref);
    world.RunFor(0.15f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(doorCell->filledObjType, FilledObjType::None);
    EXPECT_EQ(grid->filledObjList().size(), 1u);  // the door alone
    EXPECT_NE(grid->door(), nullptr);
}

TEST_F(Turn, TrackBlockClampsOnTheBoard) {
    struct Case {
        GridDir dir;
        CellPos column, row;  // where the block on (1,2)-(4,2) and the one on (2,0)-(2,3) end up
    };
    const Case cases[] = {
        {GridDir::Top, {1, 2}, {2, 1}},
        {GridDir::Down, {4, 2}, {2, 1}},
        {GridDir::Left, {3, 2}, {2, 0}},
        {GridDir::Right, {3, 2}, {2, 3}},
    };
    for (const Case& c : cases) {
        Grid* grid = MakeBoard("LimitedMovableBoard|3_2_1_2_4_2;LimitedMovableBoard|2_1_2_0_2_3;", 6);
        FilledObjBase* onColumn = PieceAt(grid, 3, 2);
        FilledObjBase* onRow = PieceAt(grid, 2, 1);
        FallNow(grid, c.dir);
        world.RunFor(1.f);
        GridItem* a = onColumn->curGridItem();
        GridItem* b = onRow->curGridItem();
        EXPECT_EQ((CellPos{a->row, a->col}), c.column) << static_cast<int>(c.dir);
        EXPECT_EQ((CellPos{b->row, b->col}), c.row) << static_cast<int>(c.dir);
        world.Destroy(grid->gameObject());
        world.RunFrames(1);
    }
}

TEST_F(Turn, HitOnlyOnARealFall) {
    engine::ScopedLogCapture log;
    Grid* grid = MakeBoard("Player|3_0;Player|0_2;MovableBoard|4_4;");
    FallNow(grid);
    EXPECT_TRUE(log->Contains("Moveable curGridItem, row: 4 col: 4 move to gridItem row: 0 col: 4"));
    world.RunFor(0.18f);  // a three-cell fall takes 0.2 s
    EXPECT_EQ(KindAt(grid, 3, 0), FilledObjType::Player);
    EXPECT_EQ(KindAt(grid, 0, 2), FilledObjType::Player);  // the hero at the bottom made a zero move
    EXPECT_EQ(audio->oneShotCount("Hit"), 0);
    world.RunFor(0.05f);
    EXPECT_EQ(KindAt(grid, 0, 0), FilledObjType::Player);
    EXPECT_EQ(audio->oneShotCount("Hit"), 1);
    world.RunFor(1.f);
    EXPECT_EQ(audio->oneShotCount("Hit"), 1);

    AudioMgr::Instance()->EnableSound(false);
    FallNow(grid, GridDir::Down);
    world.RunFor(1.f);
    EXPECT_EQ(KindAt(grid, 6, 0), FilledObjType::Player);
    EXPECT_EQ(audio->oneShotCount("Hit"), 1);  // sound off
}

TEST_F(Turn, StopMoveOnAHeroThatNeverMovedLeavesIt) {
    Grid* grid = MakeBoard("Player|3_3;");
    FilledObjBase* hero = PieceAt(grid, 3, 3);
    hero->StopMove(grid->GetGridItem(0, 0));
    EXPECT_EQ(PieceAt(grid, 3, 3), hero);
    EXPECT_EQ(KindAt(grid, 0, 0), FilledObjType::None);
}

TEST_F(Turn, HeroesStayUprightAndTheBoardComesBack) {
    Grid* grid = MakeBoard("Player|3_3;Player|0_0;StaticBoard|1_1;");
    auto heroes = grid->playerList();
    auto check = [&](const char* after) {
        for (auto& h : heroes) EXPECT_LT(Upright(h->transform().rotation()), 1e-3f) << after;
    };
    for (int i = 0; i < 4; ++i) TurnAndSettle(grid, true);
    check("four clockwise");
    EXPECT_EQ(grid->GetCurDir(), GridDir::Top);
    EXPECT_LT(Upright(grid->transform().rotation()), 1e-3f);

    TurnAndSettle(grid, true);
    TurnAndSettle(grid, false);
    EXPECT_EQ(grid->GetCurDir(), GridDir::Top);
    EXPECT_LT(Upright(grid->transform().rotation()), 1e-3f);

    FlipBoard(grid);
    world.RunFor(2.f);
    check("flip");
    FlipBoard(grid);
    world.RunFor(2.f);
    EXPECT_EQ(grid->GetCurDir(), GridDir::Top);
    EXPECT_LT(Upright(grid->transform().rotation()), 1e-3f);

    for (bool cw : {true, true, false, true, false, false, false}) TurnAndSettle(grid, cw);
    check("mixed");

    // Turns the board does not refuse: one started while another runs still adds a whole quarter.
    TurnBoard(grid, true);
    world.RunFor(0.2f);
    TurnBoard(grid, true);
    world.RunFor(0.3f);
    FlipBoard(grid);
    world.RunFor(3.f);
    check("overlapping");
    EXPECT_EQ(grid->GetCurDir(), GridDir::Left);  // one quarter counter-clockwise on the whole
    EXPECT_LT(Upright(grid->transform().rotation() - 90), 1e-3f);
}

TEST_F(Turn, BoardDestroyedDuringATurnNeverReports) {
    for (float cut : {0.3f, 0.55f, 0.8f}) {
        Grid* grid = MakeBoard("Player|6_0;");
        int reports = 0;
        TurnBoard(grid, false, [&] { ++reports; });
        world.RunFor(cut);
        world.Destroy(grid->gameObject());
        world.RunFor(2.f);
        EXPECT_EQ(reports, 0) << cut;
    }
}

TEST_F(Turn, SlideStillRunningWhenTheNextTurnStartsEndsOnItsCell) {
    Grid* grid = MakeBoard("Player|0_0;");
    FilledObjBase* hero = PieceAt(grid, 0, 0);
    hero->m_MoveSpeed = 4;   // six cells take 1.5 s, well past the end of a turn
    TurnBoard(grid, false);  // Left: already at the down end of its row
    world.RunFor(1.05f);
    TurnBoard(grid, false);  // Down: sets off up the column towards row 6
    world.RunFor(0.7f);
    ASSERT_TRUE(hero->isSliding());
    engine::Vec3 local = hero->transform().localPosition();
    TurnBoard(grid, false);  // Right, while that slide runs
    world.RunFor(0.3f);
    // The slide goes on in the board's frame while the board turns: no jump off its line.
    EXPECT_NEAR(hero->transform().localPosition().x, local.x, 1e-4f);
    world.RunFor(4.f);
    GridItem* cell = hero->curGridItem();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->filledObj.get(), hero);
    EXPECT_TRUE(Near(hero->transform().position(), cell->GetPos()));
    EXPECT_EQ((CellPos{cell->row, cell->col}), (CellPos{6, 6}));
    EXPECT_EQ(KindAt(grid, 0, 0), FilledObjType::None);
    EXPECT_LT(Upright(hero->transform().rotation()), 1e-3f);
}

TEST_F(Turn, HalfTurnSkipsAHeroThatIsGone) {
    Grid* grid = MakeBoard("Player|3_3;Player|5_5;");
    auto heroes = grid->playerList();
    heroes[0]->Clear();
    world.RunFrames(1);
    FlipBoard(grid);
    world.RunFor(2.f);
    EXPECT_FALSE(heroes[0]);
    ASSERT_TRUE(heroes[1]);
    EXPECT_LT(Upright(heroes[1]->transform().rotation()), 1e-3f);
    EXPECT_EQ(grid->playerList().size(), 2u);
}

// Counts the contacts that begin on a pick-up.
class ContactProbe : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        if (other.gameObject()->GetComponent<FilledObjBase>()) ++touches;
    }
    int touches = 0;
};

TEST_F(Turn, SlidesTouchExactlyWhatLiesOnTheirPath) {
    // Probes shaped like stars and coins on the cells where pick-ups could lie.
    Grid* grid = MakeBoard("Player|5_0;MovableBoard|3_2;");
    std::map<std::pair<int, int>, engine::Ref<ContactProbe>> probes;
    for (auto [r, c] : {std::pair{3, 0}, {1, 0}, {0, 0}, {2, 1}, {4, 1}, {6, 2}, {1, 2}, {0, 3}}) {
        engine::GameObject* go = world.CreateObject("Probe", &grid->transform());
        go->transform().SetPosition(grid->GetGridItem(r, c)->GetPos());
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(PICKUP_RADIUS);
        probes[{r, c}] = go->AddComponent<ContactProbe>();
    }
    world.RunFrames(2);

    std::set<std::pair<int, int>> crossed;
    for (const auto& m : GravityPass(grid->GetGravityBoard(), GridDir::Top))
        for (CellPos p : CellsCrossed(m.from, m.to)) crossed.insert({p.row, p.col});
    EXPECT_EQ(crossed.size(), 8u);  // five cells down column 0, three down column 2
    FallNow(grid);
    world.RunFor(1.f);

    for (auto& [cell, probe] : probes) {
        ASSERT_TRUE(probe);
        EXPECT_EQ(probe->touches, crossed.count(cell) ? 1 : 0) << cell.first << "," << cell.second;
    }
}

}  // namespace
