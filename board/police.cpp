#include "board/police.h"

GridItem* Police::GetCanMoveToGridItem() { return LogBottomGridItem(DownEndOfLine()); }

void Police::MoveTo(GridItem* cell) {
    LogBlockMove("Bomb curGridItem, row: ", curGridItem(), cell);
    m_MoveTween = SlideTo(cell);
}
