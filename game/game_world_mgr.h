// The play world: brings up ads, progress and the coin bursts, opens the level selection on the chapter
// of the next level to play (or plays a shared level at once) and listens to touches. One touch turns the board at most
// once: the first swipe report of a touch is passed on, whatever it says, and the rest are ignored until the finger
// leaves the screen. Only a level on screen is turned: behind the level selection or a closing wipe the
// touch is used up and the board left alone. The keyboard plays too: arrows turn, Space flips, R restarts,
// Escape goes home. A swipe and keys of one frame are taken in the order they came.
#pragma once
#include <optional>
#include <vector>

#include "board/layout_reader.h"
#include "engine/gestures.h"
#include "engine/input.h"
#include "frame/mono_singleton.h"

class GameWorldMgr : public GameFrame::MonoSingleton<GameWorldMgr> {
public:
    static constexpr const char* FULL_NAME = "GameWorldMgr";

    // Called once by the start-up object when the tables are in.
    void Init();
    void InitTouchInput();

    // A level that came as a share code (`--play CODE`): Init plays it at once instead of opening the
    // level selection; Home then leads to the selection. Set before the world is entered, on every start.
    static void SetSharedLevel(std::optional<LevelLayout> level) { s_SharedLevel = std::move(level); }
    // A day whose level of the day Init plays at once (`--day N`), logging its layout, mode and star
    // budgets; Home then leads to the selection. Set before the world is entered, on every start.
    static void SetDailyDay(std::optional<int> day) { s_DailyDay = day; }

    void Update() override;
    // Busy while a swipe waits, the day's level is being made or a hint searched; else until a
    // failed save is retried.
    float StillFor() const override;

    void OnTouchStart(const engine::Gesture& report);
    void OnTouchUp(const engine::Gesture& report);
    void OnSwipe(const engine::Gesture& report);

    bool isInit() const { return m_IsInit; }
    // Development keys (T unlocks one more level) work only in a run started with them (--dev).
    static void SetDevKeys(bool on) { s_DevKeys = on; }
    static bool devKeys() { return s_DevKeys; }
    bool isSwiping() const { return m_IsSwiping; }

private:
    void OpenSharedLevel(const LevelLayout& layout);
    void OpenDailyLevel(int day);
    // The frame's swipe and play keys, in the order they came.
    void HandlePlayInput();
    // A key beyond the touch screen; it does what the in-game panel's button does.
    void HandlePlayKey(engine::Key key);
    // Whether the level on screen takes play keys now.
    bool TakesPlayKeys() const;

    bool m_IsSwiping = false;
    // Swipes of this frame waiting for the frame's keys, each with its place among the input events.
    struct PendingSwipe {
        int inputIndex;
        engine::SwipeDirection direction;
    };
    std::vector<PendingSwipe> m_Swipes;
    bool m_IsInit = false;
    static inline bool s_DevKeys = false;
    bool m_TouchSubscribed = false;

    static inline std::optional<LevelLayout> s_SharedLevel;
    static inline std::optional<int> s_DailyDay;
};
