// The board axis a track runs along.
#pragma once
#include <cstdint>

#include "frame/enum_names.h"

// Pairs each axis value with its printed name in an EnumNames specialization; a value added to the
// enum needs its own entry.
enum class BoardDir : int32_t {
    None = 0,
    Horizontal = 1,
    Vertical = 2,
};

template <>
struct GameFrame::EnumNames<BoardDir> {
    static constexpr GameFrame::EnumEntry<BoardDir> entries[] = {
        {BoardDir::None, "None"}, {BoardDir::Horizontal, "Horizontal"}, {BoardDir::Vertical, "Vertical"}};
};
