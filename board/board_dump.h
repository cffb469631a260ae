// A plain-text picture of the current level's board for the script harness and for debugging:
//   board N dir=DIR level=L moves=M passed=0|1
//   cell R C KIND          for every cell that records a piece, in the board's cell-list order
//   pickup R C Star|Coin   for every star and coin still on the board
// or "board none" when no board exists. Lines are joined with '\n', with no final newline.
#pragma once
#include <string>

class Grid;
class LevelMgr;

// The board of the level manager of the current world ("board none" when there is no manager).
std::string DumpBoard();
// The same for any board; mgr supplies level, moves and passed (all 0 without one).
std::string DumpBoard(const Grid* grid, const LevelMgr* mgr);
