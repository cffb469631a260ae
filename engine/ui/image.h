// A picture on a canvas: a procedural sprite id stretched over the rectangle, tinted by the colour, and
// optionally drawn with a material (the circle-wipe cover). An empty sprite id draws a plain rectangle.
#pragma once
#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/material.h"

namespace engine {

class Image : public Graphic {
public:
    const std::string& sprite() const { return m_Sprite; }
    void SetSprite(std::string id) { m_Sprite = std::move(id); }
    const std::shared_ptr<Material>& material() const { return m_Material; }
    void SetMaterial(std::shared_ptr<Material> m) { m_Material = std::move(m); }
    // Fits the sprite's own proportions (square for round pieces and stars) inside the rectangle.
    bool preserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool on) { m_PreserveAspect = on; }

private:
    std::string m_Sprite;
    std::shared_ptr<Material> m_Material;
    bool m_PreserveAspect = false;
};

}  // namespace engine
