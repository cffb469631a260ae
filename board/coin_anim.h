// A coin's occasional flourish: the first after a random delay, then one every 3 to 5 s counted from
// the end of the previous one, so the coins of a board never play in step.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Animator;
}

class CoinAnim : public engine::Component {
public:
    void StartAnim(bool start);
    // Called when the flourish's clip ends.
    void OnIdleEnd();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Until its flourish is due again; while it plays, the animator says.
    float StillFor() const override;
    void OnAnimationEnd(const std::string& clip) override;

    engine::Ref<engine::Animator> m_Anim;
    float m_MaxInterval = 6;
    float m_IntervalTime = 0;
    std::string m_StartAnim = "Idle";
    bool m_IsInIdle = false;
    bool m_IsInit = false;
    float m_StartDelay = 0;
    float m_StartDelayMax = 2;
    bool m_IsPlayTimeEnd = false;

    static constexpr int MIN_INTERVAL = 3;
    static constexpr int MAX_INTERVAL = 5;
    static constexpr float MAX_START_DELAY = 4;
};
