// A shadow that turns with its parent but always falls straight down on screen: each frame, after the
// turn tweens have moved, it places itself `m_Drop` world units below its parent as the player sees it.
#pragma once
#include "engine/component.h"
#include "engine/math.h"

class DropShadow : public engine::Component {
public:
    float m_Drop = 0.15f;

    void Start() override { Place(); }
    void LateUpdate() override { Place(); }
    // It follows its parent's turn: still while it stands where that puts it.
    float StillFor() const override;

private:
    void Place();
    engine::Vec3 Where() const;
};
