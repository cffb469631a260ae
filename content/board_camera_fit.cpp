#include "content/board_camera_fit.h"

#include <algorithm>
#include <limits>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/screen.h"

float BoardCameraFit::HalfHeightFor(int width, int height) {
    float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
    // Held sideways the counters and buttons stand beside the board: it takes the whole height,
    // with room for its corners as it turns.
    if (aspect > 1) return BOARD_SPAN / 2 * LANDSCAPE_MARGIN;
    return std::max(MIN_HALF_HEIGHT, BOARD_SPAN / 2 / aspect);
}

float BoardCameraFit::StillFor() const {
    auto* cam = gameObject()->GetComponent<engine::Camera>();
    bool fitted = !cam || cam->orthographicSize() == HalfHeightFor(engine::Screen::width(), engine::Screen::height());
    return fitted ? std::numeric_limits<float>::infinity() : 0.f;
}

void BoardCameraFit::Fit() {
    if (auto* cam = gameObject()->GetComponent<engine::Camera>())
        cam->SetOrthographicSize(HalfHeightFor(engine::Screen::width(), engine::Screen::height()));
}
