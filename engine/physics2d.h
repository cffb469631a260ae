// 2D trigger contacts and point probes. Colliders are axis-aligned boxes or circles in world space that
// follow their transform's world position and lossy scale; a box turned by a quarter turn swaps its extents.
// Contacts are swept from each collider's position in the previous frame to its current one, so a fast
// piece or a long frame never skips a pick-up. They are gathered first and delivered after, so a handler
// that destroys objects never disturbs the walk.
#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/world.h"

namespace engine {

// A collider's shape placed in world space.
struct WorldShape {
    enum class Kind { Box, Circle } kind = Kind::Box;
    Vec2 center;
    Vec2 halfExtents;  // boxes: half size of the world-aligned box that encloses the shape
    Vec2 boxHalf;      // boxes: half size along the box's own axes
    float angle = 0;   // boxes: world rotation in radians; contacts test the turned box exactly
    float radius = 0;  // circles
};

class Collider2D : public Component {
public:
    Collider2D();

    Vec2 offset() const { return m_Offset; }
    void SetOffset(Vec2 offset) { m_Offset = offset; }
    bool isTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger) { m_IsTrigger = trigger; }
    // Order of creation; later colliders are drawn on top for point probes.
    std::uint64_t creationIndex() const { return m_CreationIndex; }

    // The shape where the collider is now (centred on the transformed offset).
    WorldShape worldShape() const { return ShapeAt(WorldCenter()); }
    bool OverlapPoint(Vec2 p) const;
    // After a jump (a piece placed anew), the next contact step starts here instead of sweeping the jump.
    void ResetSweep() { m_HasPrev = false; }

    // Joining and leaving the contact step; a subclass that overrides these calls them too.
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape's size in world space, with its centre at `center`.
    virtual WorldShape ShapeAt(Vec2 center) const = 0;

private:
    friend class ContactSystem;
    Vec2 WorldCenter() const;

    Vec2 m_Offset;
    bool m_IsTrigger = true;
    std::uint64_t m_CreationIndex;
    // Where the centre was at the end of the previous contact step; unset until first seen.
    Vec2 m_PrevCenter;
    bool m_HasPrev = false;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return m_Size; }
    void SetSize(Vec2 size) { m_Size = size; }

protected:
    WorldShape ShapeAt(Vec2 center) const override;

private:
    Vec2 m_Size{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }

protected:
    WorldShape ShapeAt(Vec2 center) const override;

private:
    float m_Radius = 0.5f;
};

// Strict overlap: shapes that only touch along an edge (neighbouring board cells) do not overlap.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// Finds the contacts that begin each frame and tells both objects.
class ContactSystem : public FrameSystem {
public:
    static constexpr FramePhase PHASE = FramePhase::Physics;

    void Step(World& world, float dt) override;
    void OnComponentDestroyed(Component& c) override;
    // Still while every active collider stands where the last step saw it: contacts begin only by motion.
    float StillFor(const World& world) const override;

    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    // Active colliders in creation order.
    std::vector<Collider2D*> colliders() const;

private:
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    std::vector<Collider2D*> m_Colliders;
    std::set<PairKey> m_Overlapping;
};

class Physics2D {
public:
    // The top-most (latest created) active collider containing the point, or null.
    static Collider2D* OverlapPoint(Vec2 point);
    // Every active collider containing the point, top-most first.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point);
};

}  // namespace engine
