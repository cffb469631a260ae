// The play world: brings up ads, progress and the coin bursts, opens the level selection on the chapter
// of the next level to play and listens to touches. One touch turns the board at most once: the first
// swipe report of a touch is passed on, whatever it says, and the rest are ignored until the finger
// leaves the screen. Only a level on screen is turned: behind the level selection or a closing wipe the
// touch is used up and the board left alone. The keyboard plays too: arrows turn, Space flips, R restarts,
// Escape goes home.
#pragma once
#include "engine/gestures.h"
#include "frame/mono_singleton.h"

class GameWorldMgr : public GameFrame::MonoSingleton<GameWorldMgr> {
public:
    static constexpr const char* FULL_NAME = "GameWorldMgr";

    // Called once by the start-up object when the tables are in.
    void Init();
    void InitTouchInput();

    void Update() override;

    void OnTouchStart(const engine::Gesture& report);
    void OnTouchUp(const engine::Gesture& report);
    void OnSwipe(const engine::Gesture& report);

    bool isInit() const { return m_IsInit; }
    bool isSwiping() const { return m_IsSwiping; }

private:
    // Keys beyond the touch screen; they do what the in-game panel's buttons do.
    void HandlePlayKeys();

    bool m_IsSwiping = false;
    bool m_IsInit = false;
    bool m_TouchSubscribed = false;
};
