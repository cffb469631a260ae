// Makes the level of the day while the game runs: the play world hands it a share of every frame, in
// which it runs slices of the day's making until the share is used, so the level is usually ready
// before the player reaches for it and no frame is ever held up. Keeps the last day it made.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "board/daily_level.h"
#include "frame/singleton.h"

class DailyMgr : public GameFrame::Singleton<DailyMgr> {
public:
    // The work the making may do in one frame, in boards looked at: about 6 ms with the slice that
    // crosses it (bench/daily_level.cpp), inside a 120 Hz frame of 8.3 ms, and enough that the slowest
    // day of a year is ready within a second of 60 Hz frames. Counted in work, not time, so
    // the level is ready after the same number of frames on every run (the scripts and tests rely on it).
    static constexpr long FRAME_SHARE = 9000;

    // Begins making `day`'s level unless it is made or being made.
    void Prepare(int day);
    // Once a frame: slices of the making until the frame's share is used.
    void Update();
    // The day's level, making what is left at once (the command line and the script harness); null
    // when the day has no level.
    const DailyLevel* MakeNow(int day);
    // The day's level when it is ready; null while it is being made or for another day.
    const DailyLevel* LevelOf(int day) const;
    // A day's level is being made, a slice each frame.
    bool isMaking() const { return m_Maker && !m_Maker->ready() && !m_Maker->failed(); }
    bool IsMaking(int day) const { return m_Maker && m_Maker->day() == day && !m_Maker->ready() && !m_Maker->failed(); }
    bool HasFailed(int day) const { return m_Maker && m_Maker->day() == day && m_Maker->failed(); }

    // The share code of a day's level, as the editor gives one for a layout.
    static std::string ShareCodeOf(const DailyLevel& level);
    // What the screens call a day: "Today" for today, else its date ("26 Dec 2026").
    static std::string DayTitle(int day, int today);

private:
    std::unique_ptr<DailyLevelMaker> m_Maker;
};
