#include "board/coin.h"

#include "board/coin_anim.h"
#include "board/level_mgr.h"
#include "board/player_controller.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/physics2d.h"
#include "engine/world.h"

void Coin::Awake() {
    if (gameObject()->GetComponentInChildren<CoinAnim>(true)) return;
    // The flourish must sit with the controller: its end is reported to that object's components.
    engine::Animator* anim = gameObject()->GetComponentInChildren<engine::Animator>(true);
    engine::GameObject* host = anim ? anim->gameObject() : gameObject();
    host->AddComponent<CoinAnim>();
}

void Coin::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    auto* hero = go ? go->GetComponent<PlayerController>() : nullptr;
    // Only the hero the fall gave this coin takes it.
    if (!hero || !IsClaimedBy(hero)) return;
    const engine::Vec3 at = transform().position();
    hero->StartSmile();
    if (counted()) {
        if (LevelMgr* mgr = LevelMgr::Instance()) mgr->OnGetCoin(at);
    }
    if (IsAlive()) world().Destroy(gameObject());
}
