// How a level is won: the hero reaches the door (Escape) or every coin is picked up (Collect).
#pragma once
#include <cstdint>

#include "frame/enum_names.h"

enum class LevelMode : int32_t {
    Escape = 0,
    Collect = 1,
};

template <>
struct GameFrame::EnumNames<LevelMode> {
    static constexpr GameFrame::EnumEntry<LevelMode> entries[] = {{LevelMode::Escape, "Escape"},
                                                                  {LevelMode::Collect, "Collect"}};
};
