// A spinning decoration: turns about the axis towards the player at a steady speed.
#pragma once
#include "engine/component.h"
#include "engine/math.h"

class Gear : public engine::Component {
public:
    void Update() override;

    // Degrees per second; set per template.
    float m_RotateSpeed = 2;
    // This frame's turn.
    engine::Vec3 m_RotateVec{0, 0, 0};
};
