// The editor world: instead of the play world the program can start the level editor, which opens the
// editor panel on an empty board. Touches do nothing here: the board is turned with the panel's buttons
// and edited with the mouse. At most one swipe of a touch would be passed on.
#pragma once
#include "engine/gestures.h"
#include "frame/mono_singleton.h"

class DesignWorldMgr : public GameFrame::MonoSingleton<DesignWorldMgr> {
public:
    static constexpr const char* FULL_NAME = "DesignWorldMgr";

    // Called once by the start-up object when the tables are in.
    void Init();
    void InitTouchInput();

    void Update() override;
    // Busy while a play-test's hint is searched; the rest of the editor waits for input.
    float StillFor() const override;

    void OnTouchStart(const engine::Gesture& report);
    void OnTouchUp(const engine::Gesture& report);
    void OnSwipe(const engine::Gesture& report);

    bool isInit() const { return m_IsInit; }
    bool isSwiping() const { return m_IsSwiping; }

private:
    bool m_IsSwiping = false;
    bool m_IsInit = false;
    bool m_TouchSubscribed = false;
};
