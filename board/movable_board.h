// A loose block: falls to the bottom of its line and can be stopped by the door.
#pragma once
#include "board/filled_obj_base.h"

class MovableBoard : public FilledObjBase {
public:
    FilledObjType GetFilledObjType() const override { return FilledObjType::MovableBoard; }
    void MoveTo(GridItem* cell) override;
    void StopMove(GridItem* cell) override { StopStoredMove(cell); }
};

// Logs a block's move from its cell to cell.
void LogBlockMove(const char* prefix, GridItem* from, GridItem* to);
