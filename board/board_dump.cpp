/*
 * Builds the board text from the live scene objects. The form without arguments finds a level
 * manager in the current world and hands its grid to the other form, which writes the header line,
 * then the recorded cells, then the pickups among the grid's child objects.
 */
#include "board/board_dump.h"

#include "board/grid.h"
#include "board/grid_item.h"
#include "board/level_mgr.h"
#include "board/pickup.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "frame/enum_names.h"

std::string DumpBoard(const Grid* grid, const LevelMgr* mgr) {
    if (!grid || !grid->IsAlive()) return "board none";
    std::string out = "board " + std::to_string(grid->size()) + " dir=" + GameFrame::EnumToString(grid->GetCurDir()) +
                      " level=" + std::to_string(mgr ? mgr->GetLevel() : 0) +
                      " moves=" + std::to_string(mgr ? mgr->GetMoveCount() : 0) +
                      " passed=" + (mgr && mgr->isLevelPassed() ? "1" : "0");
    for (GridItem* cell : grid->GetGridItemList()) {
        if (cell->filledObjType == FilledObjType::None) continue;
        out += "\ncell " + std::to_string(cell->row) + " " + std::to_string(cell->col) + " " +
               GameFrame::EnumToString(cell->filledObjType);
    }
    for (engine::Transform* child : grid->transform().children()) {
        engine::GameObject& go = child->gameObject();
        // A destroyed object can still be listed as a child; without this test it would be printed
        // as still on the board.
        if (go.isDestroyed()) continue;
        // Stars and coins, by the word of their kind.
        const Pickup* pickup = go.GetComponent<Pickup>();
        if (!pickup) continue;
        // The cell is worked out from where the pickup sits under the grid, not from a cell
        // record.
        const CellPos at = grid->CellAtLocal(child->localPosition());
        out += "\npickup " + std::to_string(at.row) + " " + std::to_string(at.col) + " " +
               std::string(KindRow(pickup->GetFilledObjType()).word);
    }
    return out;
}

std::string DumpBoard() {
    // Looked up, not created: printing the board must not add a level manager to the scene.
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return "board none";
    auto found = world->FindObjectsOfType<LevelMgr>(true);
    // With several managers the first one found is used.
    LevelMgr* mgr = found.empty() ? nullptr : found.front();
    return DumpBoard(mgr ? mgr->grid() : nullptr, mgr);
}
