// A star or a coin the designer put on a cell, with its drawn object, so that erasing the cell can
// take the picture away too (pick-ups are not recorded in their cells).
#pragma once
#include "board/grid_item.h"
#include "engine/game_object.h"
#include "engine/ref.h"

class StarItem {
public:
    StarItem(GridItem* cell, engine::GameObject* obj) : gridItem(cell), starObj(obj) {}

    engine::Ref<GridItem> gridItem;
    engine::Ref<engine::GameObject> starObj;
};
