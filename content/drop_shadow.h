// A shadow that turns with its parent but always falls straight down on screen: each frame, after the
// turn tweens have moved, it places itself `m_Drop` world units below its parent as the player sees it.
#pragma once
#include "engine/component.h"

class DropShadow : public engine::Component {
public:
    float m_Drop = 0.15f;

    void Start() override { Place(); }
    void LateUpdate() override { Place(); }

private:
    void Place();
};
