// One cell of the board. A piece that fills the cell is recorded here, so the board can tell at any
// time which cells are free. The door's cell records the door but reads as free, so pieces may move in.
#pragma once
#include <string>

#include "board/filled_obj_type.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
class SpriteRenderer;
}
class FilledObjBase;

class GridItem : public engine::Component {
public:
    void Init(int row, int col);
    // The cell's position in world space; it follows the board's turns.
    engine::Vec3 GetPos() const;
    // The cell's position in the board's own frame.
    engine::Vec3 GetLocalPos() const;
    void SetFilled(bool isFilled, FilledObjBase* obj);
    // A piece other than the door stands here.
    bool IsFilled() const;
    void SetSortingLayer(const std::string& sortingLayer, int order);

    void Awake() override;

    int row = 0;
    int col = 0;
    bool isFilled = false;
    FilledObjType filledObjType = FilledObjType::None;
    engine::Ref<FilledObjBase> filledObj;
    // Kept for the cell pools of the editor; the board itself never reads it.
    bool willBeRecycled = false;

    engine::Ref<engine::SpriteRenderer> m_GridSprite;
};
