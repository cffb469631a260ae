/*
 * Converts between screen pixels and world points, and finds the camera in use. Both conversions
 * derive the half width from the camera's half height and the screen's aspect ratio.
 */
#include "engine/camera.h"

#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/world.h"

namespace engine {

Vec3 Camera::ScreenToWorldPoint(Vec2 px) const {
    float halfH = m_OrthographicSize;
    float halfW = halfH * Screen::width() / static_cast<float>(Screen::height());
    // On an 800 by 600 screen with size 6 the half extents are 8 and 6, so pixel (600, 150) gives
    // the offset (4, 3).
    Vec2 offset{(px.x / Screen::width() * 2 - 1) * halfW, (1 - px.y / Screen::height() * 2) * halfH};
    Vec3 eye = transform().position();
    Vec2 w = eye.xy() + RotateDeg(offset, transform().rotation());
    return {w.x, w.y, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    float halfH = m_OrthographicSize;
    float halfW = halfH * Screen::width() / static_cast<float>(Screen::height());
    Vec2 offset = RotateDeg(world.xy() - transform().position().xy(), -transform().rotation());
    // A view of no size would divide by zero below; every point then maps to the screen's centre.
    if (halfW == 0 || halfH == 0) return {Screen::width() / 2.f, Screen::height() / 2.f};
    return {(offset.x / halfW + 1) / 2 * Screen::width(), (1 - offset.y / halfH) / 2 * Screen::height()};
}

Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    // Asked for several times a frame: the objects' remembered look-ups, no list of every camera.
    for (const auto& go : world->objects()) {
        if (go->isDestroyed() || !go->activeInHierarchy()) continue;
        for (Camera* c : *go->GetComponentsCached<Camera>())
            if (c->enabled()) return c;
    }
    return nullptr;
}

}  // namespace engine
