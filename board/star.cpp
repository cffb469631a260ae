#include "board/star.h"

#include "board/level_mgr.h"
#include "engine/game_object.h"
#include "engine/physics2d.h"
#include "engine/world.h"

void Star::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    FilledObjBase* piece = go ? go->GetComponent<FilledObjBase>() : nullptr;
    // Only the piece the fall gave this star takes it; the count follows the fall's decision.
    if (!IsClaimedBy(piece)) return;
    if (counted()) {
        if (LevelMgr* mgr = LevelMgr::Instance()) mgr->OnGetStar();
    }
    if (IsAlive()) world().Destroy(gameObject());
}
