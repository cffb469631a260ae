#include "content/drop_shadow.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/math.h"

void DropShadow::Place() {
    engine::Transform* parent = transform().parent();
    float turned = parent ? parent->rotation() : 0.f;
    // Straight down on screen, expressed in the turned frame of the parent.
    float a = -turned * engine::DEG2RAD;
    transform().SetLocalPosition({m_Drop * std::sin(a), -m_Drop * std::cos(a), 0});
}
