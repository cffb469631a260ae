// What the board asks of anything standing on it.
#pragma once
#include "board/filled_obj_type.h"

class Grid;
class GridItem;

class IFilledObj {
public:
    virtual ~IFilledObj() = default;
    virtual void SetGrid(Grid* grid) = 0;
    virtual void SetGridItem(GridItem* cell) = 0;
    virtual FilledObjType GetFilledObjType() const = 0;
    virtual void MoveTo(GridItem* cell) = 0;
    virtual void StopMove(GridItem* cell) = 0;
};
