/*
 * Keeps a cell's place and its record of the piece on it; SetFilled changes the flag, reference
 * and type together so they agree.
 */
#include "board/grid_item.h"

#include "board/filled_obj_base.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"

void GridItem::Awake() {
    if (!m_GridSprite) m_GridSprite = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
}

void GridItem::Init(int r, int c) {
    row = r;
    col = c;
}

engine::Vec3 GridItem::GetPos() const { return transform().position(); }

engine::Vec3 GridItem::GetLocalPos() const { return transform().localPosition(); }

void GridItem::SetFilled(bool filled, FilledObjBase* obj) {
    // Recording nothing is recording an empty cell: the record never claims a piece it does not hold.
    isFilled = filled && obj != nullptr;
    if (isFilled) {
        filledObj = obj;
        // Copied now, so IsFilled can answer later without touching the piece.
        filledObjType = obj->GetFilledObjType();
    } else {
        filledObj.Reset();
        filledObjType = FilledObjType::None;
    }
}

// A recorded door leaves the isFilled field true, yet this returns false; code reading the field
// directly sees the door as filling.
bool GridItem::IsFilled() const { return isFilled && filledObjType != FilledObjType::Door; }

void GridItem::SetSortingLayer(const std::string& sortingLayer, int order) {
    if (!m_GridSprite) return;
    m_GridSprite->SetSortingLayer(sortingLayer);
    m_GridSprite->SetSortingOrder(order);
}
