// Which group of the editor panel's controls shows first: editing or play-testing.
#pragma once
#include "frame/enum_names.h"

enum class DesignMode : int {
    Design = 0,
    Play = 1,
};

template <>
struct GameFrame::EnumNames<DesignMode> {
    static constexpr GameFrame::EnumEntry<DesignMode> entries[] = {
        {DesignMode::Design, "Design"},
        {DesignMode::Play, "Play"},
    };
};
