// Every kind's row against what the game does with the kind: the layout word reads back to it, its
// template builds it with its picture, its cell records what the row says, the board lists it where
// the row's role says, and a piece that slides says so in the words of its row.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/filled_obj_type.h"
#include "board_fixture.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/sprite_renderer.h"
#include "frame/enum_names.h"

namespace {

class PieceKinds : public BoardTest {};

// The layout entry of a kind at (3, 3); a track block on a track along row 3 from column 1 to 5.
std::string EntryOf(const PieceKind& row) {
    return std::string(row.word) + (row.trackEntry ? "|3_3_3_1_3_5;" : "|3_3;");
}

TEST(PieceKindTable, WordsReadBackAndOnlyTrackKindsTakeSixNumbers) {
    for (const PieceKind& row : PIECE_KINDS) {
        SCOPED_TRACE(std::string(row.word));
        EXPECT_EQ(GameFrame::EnumToString(row.kind), row.word);
        if (row.kind == FilledObjType::None) continue;
        auto read = LayoutReader::ReadFilledObjs(EntryOf(row));
        ASSERT_TRUE(read.ok()) << read.error();
        ASSERT_EQ(read->size(), 1u);
        const FilledObjConfig& config = *read->front();
        EXPECT_EQ(config.type, row.kind);
        EXPECT_EQ(dynamic_cast<const LimitedMovableBoardConfig*>(&config) != nullptr, row.trackEntry);
        EXPECT_EQ(config.GetString(), EntryOf(row));
        // Two numbers are not enough for a track kind.
        EXPECT_EQ(LayoutReader::ReadFilledObjs(std::string(row.word) + "|3_3;").ok(), !row.trackEntry);
    }
}

TEST(PieceKindTable, RolesAgreeWithWhatTheRulesAsk) {
    for (const PieceKind& row : PIECE_KINDS) {
        SCOPED_TRACE(std::string(row.word));
        const bool moves = IsMoverKind(row.kind);
        EXPECT_EQ(moves,
                  row.role == PieceRole::Hero || row.role == PieceRole::Loose || row.role == PieceRole::TrackBlock);
        // What the fall moves or stands on fills its cell; pick-ups and decorations never do.
        if (moves || IsFixedKind(row.kind) || row.role == PieceRole::Door)
            EXPECT_TRUE(row.fillsCell);
        else
            EXPECT_FALSE(row.fillsCell);
        EXPECT_EQ(row.trackEntry, row.role == PieceRole::TrackBlock);
        // A cell records a kind whose row fills its cell, or nothing.
        EXPECT_EQ(row.recordedAs != FilledObjType::None, row.fillsCell);
        EXPECT_TRUE(KindRow(row.recordedAs).fillsCell || row.recordedAs == FilledObjType::None);
        // Every kind a level is made of is on the palette, with a picture; the eraser is the first slot.
        EXPECT_FALSE(row.palettePicture.empty());
        EXPECT_EQ(row.paletteSlot == 0, row.kind == FilledObjType::None);
    }
    EXPECT_EQ(KindRow(static_cast<FilledObjType>(99)).kind, FilledObjType::None);
    EXPECT_EQ(KindRow(static_cast<FilledObjType>(-1)).kind, FilledObjType::None);
}

TEST_F(PieceKinds, EachKindIsBuiltFromItsRow) {
    for (const PieceKind& row : PIECE_KINDS) {
        if (row.kind == FilledObjType::None) continue;
        SCOPED_TRACE(std::string(row.word));
        Grid* grid = MakeBoard(EntryOf(row));
        GridItem* cell = grid->GetGridItem(3, 3);
        // The piece standing at (3, 3): recorded in the cell, or a child of the board placed there.
        engine::GameObject* piece = nullptr;
        if (row.fillsCell) {
            EXPECT_EQ(cell->filledObjType, row.recordedAs);
            ASSERT_NE(cell->filledObj.get(), nullptr);
            piece = cell->filledObj->gameObject();
        } else {
            EXPECT_FALSE(cell->isFilled);
            for (engine::Transform* child : grid->transform().children())
                if (!child->gameObject().GetComponent<GridItem>() &&
                    grid->CellAtLocal(child->localPosition()) == CellPos{3, 3})
                    piece = &child->gameObject();
        }
        ASSERT_NE(piece, nullptr);
        std::vector<std::string> pictures;
        for (auto* sr : piece->GetComponentsInChildren<engine::SpriteRenderer>()) pictures.push_back(sr->sprite());
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), std::string(row.picture)), pictures.end());

        const bool listed = std::any_of(grid->filledObjList().begin(), grid->filledObjList().end(),
                                        [piece](const auto& p) { return p && p->gameObject() == piece; });
        EXPECT_EQ(listed, row.role == PieceRole::Hero || row.role == PieceRole::Loose || row.role == PieceRole::Door);
        EXPECT_EQ(grid->playerList().size(), row.role == PieceRole::Hero ? 1u : 0u);
        world.Destroy(grid->gameObject());
        world.Tick(1.f / 60);
    }
}

TEST_F(PieceKinds, ABlockSaysItSetsOffInTheWordsOfItsKind) {
    const struct {
        FilledObjType kind;
        const char* words;
        int landed;  // column of row 3 after a clockwise turn (a track block stops at its track's end)
    } cases[] = {
        {FilledObjType::MovableBoard, "Moveable curGridItem, row: ", 6},
        {FilledObjType::Police, "Bomb curGridItem, row: ", 6},
        {FilledObjType::LimitedMovableBoard, "Moveable curGridItem, row: ", 5},
    };
    for (const auto& c : cases) {
        const PieceKind& row = KindRow(c.kind);
        SCOPED_TRACE(std::string(row.word));
        engine::ScopedLogCapture log;
        Grid* grid = MakeBoard(EntryOf(row));
        // A clockwise turn makes rows the lines of the fall.
        TurnAndSettle(grid, true);
        EXPECT_TRUE(
            log->Contains(std::string(c.words) + "3 col: 3 move to gridItem row: 3 col: " + std::to_string(c.landed)));
        // The block keeps its own kind where it lands, so the board, the rules and the dump tell a police
        // block from a loose one.
        EXPECT_EQ(KindAt(grid, 3, c.landed), c.kind);
        EXPECT_EQ(KindAt(grid, 3, 3), FilledObjType::None);
        world.Destroy(grid->gameObject());
        world.Tick(1.f / 60);
    }
}

}  // namespace
