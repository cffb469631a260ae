// Draws one procedural sprite (an id such as "piece/door" that the backend knows how to paint) centred on
// its object's transform. Renderers draw by sorting layer, then sorting order, then creation order.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string sprite, Color color = {}) : m_Sprite(std::move(sprite)), m_Color(color) {}

    const std::string& sprite() const { return m_Sprite; }
    void SetSprite(std::string sprite) { m_Sprite = std::move(sprite); }
    Color color() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }
    // Size in world units before the transform's scale.
    Vec2 size() const { return m_Size; }
    void SetSize(Vec2 s) { m_Size = s; }
    int sortingLayer() const { return m_SortingLayer; }
    void SetSortingLayer(int layer) { m_SortingLayer = layer; }
    // Layers by name: "Default" is 0, other names get the next number on first use.
    void SetSortingLayer(const std::string& name) { m_SortingLayer = LayerId(name); }
    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    bool flipX() const { return m_FlipX; }
    void SetFlipX(bool flip) { m_FlipX = flip; }

    static int LayerId(const std::string& name);
    static const std::string& LayerName(int id);

private:
    std::string m_Sprite;
    Color m_Color;
    Vec2 m_Size{1, 1};
    int m_SortingLayer = 0;
    int m_SortingOrder = 0;
    bool m_FlipX = false;
};

class World;
// The renderers to draw this frame (active and enabled), back to front.
std::vector<SpriteRenderer*> SortedSprites(const World& world);
// The same into `out`, whose storage a per-frame caller keeps.
void SortedSprites(const World& world, std::vector<SpriteRenderer*>& out);

}  // namespace engine
