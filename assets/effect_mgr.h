// Shows the burst where a coin is picked up, from a pool of ready copies made when a world starts.
#pragma once
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "frame/singleton.h"

class EffectMgr : public GameFrame::Singleton<EffectMgr> {
public:
    static constexpr const char* COIN_EFFECT_PATH = "Effect/CoinCollectEffect";
    // The pool name; every copy carries it, so recycling by name finds the pool.
    static constexpr const char* COIN_COLLECT_EFFECT = "CoinCollectEffect";
    static constexpr int COIN_EFFECT_POOL_SIZE = 36;
    // How long a burst stays up before its copy goes back to the pool.
    static constexpr float COIN_EFFECT_SECONDS = 1.f;

    // mono hosts the bursts' timed routines and the shown copies (the play or the editor world).
    void Init(engine::Component* mono);
    // Starts a burst at the world position and returns at once.
    void ShowCoinCollectedEffect(engine::Vec3 position);

private:
    engine::Ref<engine::Component> m_Mono;
};
