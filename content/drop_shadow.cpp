/*
 * Turns a fixed downward offset back by the parent's rotation, to place the shadow and to judge
 * whether it rests.
 */
#include "content/drop_shadow.h"

#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/math.h"

engine::Vec3 DropShadow::Where() const {
    engine::Transform* parent = transform().parent();
    float turned = parent ? parent->rotation() : 0.f;
    // Straight down on screen, expressed in the turned frame of the parent.
    float a = -turned * engine::DEG2RAD;
    // Parent at 90 degrees: (-m_Drop, 0), which its rotation carries to (0, -m_Drop).
    return {m_Drop * std::sin(a), -m_Drop * std::cos(a), 0};
}

void DropShadow::Place() { transform().SetLocalPosition(Where()); }

float DropShadow::StillFor() const {
    engine::Vec3 at = Where(), now = transform().localPosition();
    return at.x == now.x && at.y == now.y && at.z == now.z ? std::numeric_limits<float>::infinity() : 0.f;
}
