// The exit. Its cell records it but reads as free, so pieces may fall into it; whatever reaches it is
// swallowed (Grid::OnFilledObjEnterDoor).
#pragma once
#include "board/filled_obj_base.h"

class Door : public FilledObjBase {
public:
    void SetGridItem(GridItem* cell) override { FilledObjBase::SetGridItem(cell); }
    FilledObjType GetFilledObjType() const override { return FilledObjType::Door; }
};
