// The police block: a loose block of its own look and kind.
#pragma once
#include "board/movable_board.h"

class Police : public FilledObjBase {
public:
    FilledObjType GetFilledObjType() const override { return FilledObjType::Police; }
    void MoveTo(GridItem* cell) override;
    void StopMove(GridItem* cell) override { StopStoredMove(cell); }
};
