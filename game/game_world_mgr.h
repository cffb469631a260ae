// The play world: brings up ads, progress and the coin bursts, opens the level selection on the chapter
// of the next level to play (or plays a shared level at once) and listens to touches. One touch turns the board at most
// once: the first swipe report of a touch is passed on, whatever it says, and the rest are ignored until the finger
// leaves the screen. Only a level on screen is turned: behind the level selection or a closing wipe the
// touch is used up and the board left alone. The keyboard plays too: arrows turn, Space flips, R restarts,
// Escape goes home.
#pragma once
#include <optional>

#include "board/layout_reader.h"
#include "engine/gestures.h"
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
    // Keys beyond the touch screen; they do what the in-game panel's buttons do.
    void HandlePlayKeys();

    bool m_IsSwiping = false;
    bool m_IsInit = false;
    static inline bool s_DevKeys = false;
    bool m_TouchSubscribed = false;

    static inline std::optional<LevelLayout> s_SharedLevel;
    static inline std::optional<int> s_DailyDay;
};
