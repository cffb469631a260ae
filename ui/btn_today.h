// The "Today" button of the level selection: opens the level of the day through the circle wipe, shows
// the best rating the player earned on it today, and beside it the streak of days in a row whose level
// was passed. The day's level is made in the background from the start of play; a tap before it is
// ready waits for it ("Making..."), then starts it.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/ui_clip_callback_adapter.h"

class BtnToday : public engine::Component, public UIClipCallbackAdapter {
public:
    static constexpr const char* OBJECT_NAME = "m_TodayBtn";
    static constexpr const char* MAKING_TEXT = "Making...";
    static constexpr const char* NO_LEVEL_TEXT = "No level today";

    // Redraws the rating and the streak from the day's record.
    void Refresh();
    void OnClick();
    void OnCalled() override;
    void Start() override;
    void Update() override;
    // Busy while its level is awaited; else until the day turns.
    float StillFor() const override;

    // The day the button opens, and whether a tap is waiting for its level.
    int day() const { return m_Day; }
    bool isWaiting() const { return m_Waiting; }
    // "3 days in a row", "1 day in a row" or "Pass it to start a streak".
    static std::string StreakText(int streak);

    // --- set by the template ---
    engine::Text* m_StreakText = nullptr;
    std::vector<engine::GameObject*> m_StarList;

private:
    void Begin();

    int m_Day = -1;
    bool m_Waiting = false;
    bool m_IsClicked = false;
};
