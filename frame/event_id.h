// The ids of the event bus. The game's events and the framework's share one integer id space.
#pragma once
#include "frame/enum_names.h"

namespace GameFrame {

enum class EventId : int {
    OnNextLevel = 0,        // a level was started, after its board was built; arg: the level number (int)
    OnGetStar = 1,          // a star was picked up; arg: stars picked up so far in this level (int)
    OnMoveCountChange = 2,  // a turn began, the move is counted already; no args
    OnGridSpawned = 3,      // the board has been built; no args
    OnShowLevelPassed = 4,  // a pass's follow-up is due: the level-passed screen opens; no args
};

enum class FrameEventId : int {
    OnStartGame = 5000,                    // start-up finished in play mode; no args
    OnAfterApplicationPauseChange = 5001,  // arg: the new paused state (bool)
    OnApplicationExit = 5002,              // no args
};

template <>
struct EnumNames<EventId> {
    static constexpr EnumEntry<EventId> entries[] = {
        {EventId::OnNextLevel, "OnNextLevel"},
        {EventId::OnGetStar, "OnGetStar"},
        {EventId::OnMoveCountChange, "OnMoveCountChange"},
        {EventId::OnGridSpawned, "OnGridSpawned"},
        {EventId::OnShowLevelPassed, "OnShowLevelPassed"},
    };
};

template <>
struct EnumNames<FrameEventId> {
    static constexpr EnumEntry<FrameEventId> entries[] = {
        {FrameEventId::OnStartGame, "OnStartGame"},
        {FrameEventId::OnAfterApplicationPauseChange, "OnAfterApplicationPauseChange"},
        {FrameEventId::OnApplicationExit, "OnApplicationExit"},
    };
};

}  // namespace GameFrame
