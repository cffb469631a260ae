// Keeps the board on screen while it turns: the camera of the start scene shows at least the board's
// diagonal (and its shadow) across the screen's width, so that its corners stay in view at 45 degrees
// on any portrait screen, and never less than its usual height.
#pragma once
#include "engine/component.h"

class BoardCameraFit : public engine::Component {
public:
    // Half the height the camera shows at least, and the width the turning board needs, in world units.
    static constexpr float MIN_HALF_HEIGHT = 8.f;
    static constexpr float BOARD_SPAN = 11.5f;
    // On a landscape screen the turning board's span fills the height, less a little.
    static constexpr float LANDSCAPE_MARGIN = 1.04f;

    // The camera's half height for a screen of w x h pixels.
    static float HalfHeightFor(int width, int height);

    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }
    // It follows the screen's size alone.
    float StillFor() const override;

private:
    void Fit();
};
