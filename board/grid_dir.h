// The side of the screen the board's own top edge points to. A new board stands upright (Top); a
// clockwise quarter turn steps Top -> Right -> Down -> Left -> Top. Grid exposes it as Grid::GridDir.
#pragma once
#include <cstdint>

#include "frame/enum_names.h"

enum class GridDir : int32_t {
    Top = 0,
    Left = 1,
    Down = 2,
    Right = 3,
};

template <>
struct GameFrame::EnumNames<GridDir> {
    static constexpr GameFrame::EnumEntry<GridDir> entries[] = {
        {GridDir::Top, "Top"}, {GridDir::Left, "Left"}, {GridDir::Down, "Down"}, {GridDir::Right, "Right"}};
};

// One step of the board's direction: a quarter turn either way, or a half turn.
GridDir GridDirAfterRotate(GridDir dir, bool clockwise);
GridDir GridDirAfterFlip(GridDir dir);
