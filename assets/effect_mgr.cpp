/*
 * Shows a coin burst by borrowing a pooled copy for one second. Init stores the host and sets up
 * the pool, so it has to run first. ShowCoinCollectedEffect then starts a CoinBurst routine on
 * that host, which allocates a copy, places it, waits and recycles it.
 */
#include "assets/effect_mgr.h"

#include "assets/game_object_pool_mgr.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "frame/log.h"

namespace {

engine::Routine CoinBurst(engine::Ref<engine::Component> mono, engine::Vec3 position) {
    auto* pools = GameFrame::GameObjectPoolMgr::Instance();
    if (!pools || !mono) co_return;
    engine::Ref<engine::GameObject> copy = pools->Allocate(EffectMgr::COIN_COLLECT_EFFECT);
    if (!copy) co_return;
    copy->transform().SetPosition(position);
    // Under an active parent the copy shows and plays its burst from the start.
    copy->transform().SetParent(&mono->transform(), true);
    co_await engine::WaitSeconds{EffectMgr::COIN_EFFECT_SECONDS};
    // The copy may have been destroyed during the wait, and the pool manager may be gone too, so
    // both are checked again.
    if (!copy) co_return;
    if (auto* back = GameFrame::GameObjectPoolMgr::Instance()) back->Recycle(copy.get());
}

}  // namespace

void EffectMgr::Init(engine::Component* mono) {
    m_Mono = mono;
    auto* pools = GameFrame::GameObjectPoolMgr::Instance();
    if (!pools) {
        GameFrame::Log::e("EffectMgr: no pool manager to hold the coin effect");
        return;
    }
    // Each world start prepares its own copies; a pool left from an earlier world is rebuilt.
    if (GameFrame::GameObjectPool* old = pools->group().GetPool(COIN_COLLECT_EFFECT); old && !old->container())
        pools->group().RemovePool(COIN_COLLECT_EFFECT, false);
    const engine::Template* tpl = engine::Resources::Load(COIN_EFFECT_PATH);
    // The size is both the number made ahead and the cache limit, not a limit on bursts: a 37th
    // burst at once gets a new copy, and a copy that comes back to 36 cached ones is destroyed.
    pools->group().AddPool(COIN_COLLECT_EFFECT, tpl, COIN_EFFECT_POOL_SIZE, COIN_EFFECT_POOL_SIZE);
}

void EffectMgr::ShowCoinCollectedEffect(engine::Vec3 position) {
    if (!m_Mono) {
        GameFrame::Log::w("EffectMgr: no host for the coin effect (not initialised, or its world has ended)");
        return;
    }
    engine::StartRoutine(m_Mono.get(), CoinBurst(m_Mono, position));
}
