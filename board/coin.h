// A coin to pick up. It stands at a cell without being recorded there and takes no part in falling.
// Only a hero picks it up; blocks slide over it and leave it.
#pragma once
#include "board/filled_obj_base.h"

class Coin : public FilledObjBase {
public:
    void SetGridItem(GridItem* cell) override { FilledObjBase::SetGridItem(cell); }
    FilledObjType GetFilledObjType() const override { return FilledObjType::Coin; }

    // Gives the coin its flourish (CoinAnim) when the template has none.
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
