// An orthographic camera looking down the z axis at its transform's position. Screen pixels have their
// origin at the top-left corner with y growing downwards; world y grows upwards.
#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Camera : public Component {
public:
    // Half the visible world height.
    float orthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float s) { m_OrthographicSize = s; }
    Color backgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(Color c) { m_BackgroundColor = c; }

    // A point in screen pixels to the world plane z = 0.
    Vec3 ScreenToWorldPoint(Vec2 px) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;

    // The first live, enabled camera on an active object of the current world, or null.
    static Camera* main();

private:
    float m_OrthographicSize = 5;
    Color m_BackgroundColor{0.1f, 0.1f, 0.12f, 1};
};

}  // namespace engine
