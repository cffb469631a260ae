/*
 * Logs a loose block's slide, then starts it and keeps its tween in m_MoveTween; track blocks
 * share the logger.
 */
#include "board/movable_board.h"

#include <string>

#include "board/grid_item.h"
#include "frame/log.h"

void LogBlockMove(FilledObjType kind, GridItem* from, GridItem* to) {
    // With either cell missing nothing is logged, but the caller still slides.
    if (!from || !to) return;
    GameFrame::Log::i(std::string(KindRow(kind).slideLog) + std::to_string(from->row) +
                      " col: " + std::to_string(from->col) + " move to gridItem row: " + std::to_string(to->row) +
                      " col: " + std::to_string(to->col));
}

void MovableBoard::MoveTo(GridItem* cell) {
    LogBlockMove(m_Kind, curGridItem(), cell);
    m_MoveTween = SlideTo(cell);
}
