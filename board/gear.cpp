/*
 * Turns its object by speed times frame time, whatever the frame rate.
 */
#include "board/gear.h"

#include "engine/game_object.h"
#include "engine/world.h"

void Gear::Update() {
    m_RotateVec = engine::Vec3(0, 0, m_RotateSpeed * world().deltaTime());
    transform().SetLocalRotation(transform().localRotation() + m_RotateVec.z);
}
