#include "board/star.h"

#include "board/grid.h"
#include "engine/game_object.h"
#include "engine/physics2d.h"
#include "engine/world.h"

void Star::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    FilledObjBase* piece = go ? go->GetComponent<FilledObjBase>() : nullptr;
    // Only the piece the fall gave this star takes it; the board tells whoever counts.
    if (!IsClaimedBy(piece)) return;
    if (Grid* board = grid())
        board->OnPickupTaken(this);
    else if (IsAlive())
        world().Destroy(gameObject());
}
