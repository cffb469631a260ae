// The logo screen that covers the game while the tables load. It stands in the start scene (the panel
// manager never lists it); the first opening of the level selection dismisses it, and it goes at once,
// or when its hold ends: in a window it stays until a moment after the program started, so that a
// quick start does not flash it.
#pragma once
#include <chrono>
#include <optional>

#include "ui/panel_base.h"

class LogoPanel : public PanelBase {
public:
    using Clock = std::chrono::steady_clock;
    // Its own canvas sorts it above every panel while it stands.
    static constexpr int SORTING_ORDER = 200;

    LogoPanel() : PanelBase(UIId::LogoPanel) {}

    void HoldUntil(std::optional<Clock::time_point> until) { m_HoldUntil = until; }
    // The level selection is up: the logo leaves now, or as soon as its hold is over.
    void Dismiss();
    bool isDismissed() const { return m_Dismissed; }
    void Update() override;
    // Dismissed, it goes once its time is over.
    float StillFor() const override;

private:
    bool HoldOver() const { return !m_HoldUntil || Clock::now() >= *m_HoldUntil; }

    std::optional<Clock::time_point> m_HoldUntil;
    bool m_Dismissed = false;
};
