#include "board/coin.h"

#include "assets/audio_mgr.h"
#include "assets/effect_mgr.h"
#include "board/coin_anim.h"
#include "board/define.h"
#include "board/grid.h"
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
    // A coin that goes into the count rings and bursts; the count itself is the rules'.
    if (counted()) {
        AudioMgr::Instance()->PlaySound(Define::SOUND_PICKUP_COIN);
        EffectMgr::Instance()->ShowCoinCollectedEffect(at);
    }
    if (Grid* board = grid())
        board->OnPickupTaken(this);
    else if (IsAlive())
        world().Destroy(gameObject());
}
