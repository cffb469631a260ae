/*
 * Gives a track block its two ends and slides it; until Init has run, trackRecord has no ends to
 * report.
 */
#include "board/limited_movable_board.h"

#include "board/grid.h"
#include "board/grid_item.h"
#include "board/movable_board.h"

void LimitedMovableBoard::Init(GridItem* startItem, GridItem* endItem) {
    m_StartGridItem = startItem;
    m_EndGridItem = endItem;
    // Cleared first, so a block missing either end does not keep the axis of an earlier Init.
    m_InitDir = BoardDir::None;
    if (!startItem || !endItem) return;
    m_InitDir = TrackAxis({startItem->row, startItem->col}, {endItem->row, endItem->col});
}

TrackRecord LimitedMovableBoard::trackRecord() const {
    TrackRecord track;
    if (GridItem* s = m_StartGridItem.get()) track.start = CellPos{s->row, s->col};
    if (GridItem* f = m_EndGridItem.get()) track.end = CellPos{f->row, f->col};
    track.dir = m_InitDir;
    return track;
}

void LimitedMovableBoard::MoveTo(GridItem* cell) {
    LogBlockMove(GetFilledObjType(), curGridItem(), cell);
    // The slide's result is not kept, unlike a loose block's.
    SlideTo(cell);
}
