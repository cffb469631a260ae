// Easing curves: pure functions from linear progress t in [0, 1] to eased progress. Every curve maps 0 to 0
// and 1 to 1; the back curves overshoot on the way (below 0 for InBack, above 1 for OutBack).
#pragma once

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InBack, OutBack };

namespace easing {

constexpr float BACK_OVERSHOOT = 1.70158f;

constexpr float Linear(float t) { return t; }
constexpr float InQuad(float t) { return t * t; }
constexpr float OutQuad(float t) { return t * (2 - t); }
constexpr float InBack(float t) { return t * t * ((BACK_OVERSHOOT + 1) * t - BACK_OVERSHOOT); }
constexpr float OutBack(float t) {
    float u = t - 1;
    return u * u * ((BACK_OVERSHOOT + 1) * u + BACK_OVERSHOOT) + 1;
}

}  // namespace easing

constexpr float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return easing::Linear(t);
        case Ease::InQuad:
            return easing::InQuad(t);
        case Ease::OutQuad:
            return easing::OutQuad(t);
        case Ease::InBack:
            return easing::InBack(t);
        case Ease::OutBack:
            return easing::OutBack(t);
    }
    return t;
}

}  // namespace engine
