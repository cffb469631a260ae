// A star to pick up. It stands at a cell without being recorded there and takes no part in falling.
// A hero touching it counts it; any piece touching it removes it.
#pragma once
#include "board/filled_obj_base.h"

class Star : public FilledObjBase {
public:
    void SetGridItem(GridItem* cell) override { FilledObjBase::SetGridItem(cell); }
    FilledObjType GetFilledObjType() const override { return FilledObjType::Star; }

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
