// A coin to pick up. Only a hero picks it up; blocks slide over it and leave it.
#pragma once
#include "board/pickup.h"

class Coin : public Pickup {
public:
    void SetGridItem(GridItem* cell) override { FilledObjBase::SetGridItem(cell); }
    FilledObjType GetFilledObjType() const override { return FilledObjType::Coin; }

    // Gives the coin its flourish (CoinAnim) when the template has none.
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
