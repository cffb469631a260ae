// A block that slides only along its track, to the end of the track that faces the bottom of the
// screen; it does not move while its track lies across the fall. Its slide always runs to its end.
#pragma once
#include "board/board_dir.h"
#include "board/filled_obj_base.h"
#include "board/gravity.h"

class LimitedMovableBoard : public FilledObjBase {
public:
    FilledObjType GetFilledObjType() const override { return FilledObjType::LimitedMovableBoard; }
    void MoveTo(GridItem* cell) override;

    // Gives the block its track; the axis follows from the ends (a one-cell track counts as a row).
    void Init(GridItem* startItem, GridItem* endItem);
    // The track as the gravity rules read it.
    TrackRecord trackRecord() const;

    GridItem* startGridItem() const { return m_StartGridItem.get(); }
    GridItem* endGridItem() const { return m_EndGridItem.get(); }
    BoardDir initDir() const { return m_InitDir; }

private:
    engine::Ref<GridItem> m_StartGridItem;
    engine::Ref<GridItem> m_EndGridItem;
    BoardDir m_InitDir = BoardDir::None;
};
