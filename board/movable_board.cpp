#include "board/movable_board.h"

#include <string>

#include "board/grid_item.h"
#include "frame/log.h"

GridItem* LogBottomGridItem(GridItem* bottom) {
    if (bottom)
        GameFrame::Log::i("Bottom griditem row: " + std::to_string(bottom->row) +
                          " col: " + std::to_string(bottom->col));
    return bottom;
}

void LogBlockMove(const char* prefix, GridItem* from, GridItem* to) {
    if (!from || !to) return;
    GameFrame::Log::i(std::string(prefix) + std::to_string(from->row) + " col: " + std::to_string(from->col) +
                      " move to gridItem row: " + std::to_string(to->row) + " col: " + std::to_string(to->col));
}

GridItem* MovableBoard::GetCanMoveToGridItem() { return LogBottomGridItem(DownEndOfLine()); }

void MovableBoard::MoveTo(GridItem* cell) {
    LogBlockMove("Moveable curGridItem, row: ", curGridItem(), cell);
    m_MoveTween = SlideTo(cell);
}
