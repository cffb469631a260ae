// Every screen of the game by identifier. The names show up in log lines, so they are part of the
// behaviour: keep them in step with the values.
#pragma once
#include "frame/enum_names.h"

enum class UIId {
    None = 0,
    MainGamePanel = 1,
    LevelPassedPanel = 2,
    DesignGamePanel = 3,
    LevelSelectPanel = 4,
    UIClipPanel = 5,
    LogoPanel = 6,
    // After the last level: the whole game's stars.
    EndingPanel = 7,
};

template <>
struct GameFrame::EnumNames<UIId> {
    static constexpr GameFrame::EnumEntry<UIId> entries[] = {
        {UIId::None, "None"},
        {UIId::MainGamePanel, "MainGamePanel"},
        {UIId::LevelPassedPanel, "LevelPassedPanel"},
        {UIId::DesignGamePanel, "DesignGamePanel"},
        {UIId::LevelSelectPanel, "LevelSelectPanel"},
        {UIId::UIClipPanel, "UIClipPanel"},
        {UIId::LogoPanel, "LogoPanel"},
        {UIId::EndingPanel, "EndingPanel"},
    };
};
