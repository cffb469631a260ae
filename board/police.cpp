/*
 * Slides a police block, keeping the tween in m_MoveTween.
 */
#include "board/police.h"

void Police::MoveTo(GridItem* cell) {
    LogBlockMove("Bomb curGridItem, row: ", curGridItem(), cell);
    m_MoveTween = SlideTo(cell);
}
