// A track piece the designer put on a cell. Tracks are no placements of the layout: they only tell a
// track block placed later how far it may slide.
#pragma once
#include "board/filled_obj_type.h"
#include "board/grid_item.h"
#include "engine/game_object.h"
#include "engine/ref.h"

class TrackItem {
public:
    TrackItem(FilledObjType type, GridItem* cell, engine::GameObject* obj)
        : filledObjType(type), gridItem(cell), trackObj(obj) {}

    FilledObjType filledObjType = FilledObjType::HorizontalTrack;
    engine::Ref<GridItem> gridItem;
    engine::Ref<engine::GameObject> trackObj;
};
