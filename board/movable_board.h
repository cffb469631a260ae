// A loose block: falls to the bottom of its line and can be stopped by the door.
#pragma once
#include "board/filled_obj_base.h"

class MovableBoard : public FilledObjBase {
public:
    FilledObjType GetFilledObjType() const override { return FilledObjType::MovableBoard; }
    GridItem* GetCanMoveToGridItem() override;
    void MoveTo(GridItem* cell) override;
    void StopMove(GridItem* cell) override { StopStoredMove(cell); }
};

// Logs where a block would rest on an empty line, and returns that cell.
GridItem* LogBottomGridItem(GridItem* bottom);
// Logs a block's move from its cell to cell.
void LogBlockMove(const char* prefix, GridItem* from, GridItem* to);
