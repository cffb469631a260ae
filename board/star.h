// A star to pick up. Whatever piece crosses it removes it; a hero crossing it before the pass counts it.
#pragma once
#include "board/pickup.h"

class Star : public Pickup {
public:
    void SetGridItem(GridItem* cell) override { FilledObjBase::SetGridItem(cell); }
    FilledObjType GetFilledObjType() const override { return FilledObjType::Star; }

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
