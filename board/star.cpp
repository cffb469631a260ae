#include "board/star.h"

#include "board/level_mgr.h"
#include "engine/game_object.h"
#include "engine/physics2d.h"
#include "engine/world.h"

void Star::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    FilledObjBase* piece = go ? go->GetComponent<FilledObjBase>() : nullptr;
    if (!piece || piece == this) return;
    const FilledObjType kind = piece->GetFilledObjType();
    // Pick-ups and the door stand still; only a piece that moves over the star takes it.
    if (kind == FilledObjType::Star || kind == FilledObjType::Coin || kind == FilledObjType::Door) return;
    if (kind == FilledObjType::Player) {
        if (LevelMgr* mgr = LevelMgr::Instance()) mgr->OnGetStar();
    }
    if (IsAlive()) world().Destroy(gameObject());
}
