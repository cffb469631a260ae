/*
 * Finds which 2D colliders begin to touch and tells their components, and answers which colliders
 * lie under a point. Enabled colliders register with the world's ContactSystem, which keeps them
 * in creation order. Each Step takes every active collider's shape, compares pairs along their
 * motion since the last step, stores the new overlaps and positions, and only then calls
 * OnTriggerEnter2D. A pair that already overlapped in the last step is not reported again.
 */
#include "engine/physics2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"

namespace engine {

namespace {
// Each new collider takes the next number; it sorts the colliders and names them in contact pairs.
std::uint64_t s_NextCollider = 1;
// Shapes closer than this to merely touching do not overlap, so neighbours on a grid stay apart.
constexpr float TOUCH_SLACK = 1e-4f;
// The sweep moves at most this fraction of the smaller shape's size per sub-step.
constexpr float SUBSTEP_FRACTION = 0.25f;
// Bounds the work for one pair: a longer move is still cut into 256 parts, each then larger than
// the fraction above.
constexpr int MAX_SUBSTEPS = 256;

struct Bounds {
    Vec2 lo, hi;
};

// Uses halfExtents, which enclose the turned box, and not boxHalf, which ignores its angle.
Bounds BoundsOf(const WorldShape& s) {
    Vec2 h = s.kind == WorldShape::Kind::Box ? s.halfExtents : Vec2{s.radius, s.radius};
    return {s.center - h, s.center + h};
}

bool BoundsOverlap(const Bounds& a, const Bounds& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

// The shorter side of the box itself, so a 4 by 1 box gives 1 at any angle.
float SmallestSize(const WorldShape& s) {
    return s.kind == WorldShape::Kind::Box ? 2 * std::min(s.boxHalf.x, s.boxHalf.y) : 2 * s.radius;
}

// A point in the box's own frame (centre at the origin, axes along its sides).
Vec2 ToBoxFrame(const WorldShape& box, Vec2 p) {
    Vec2 d = p - box.center;
    float c = std::cos(box.angle), s = std::sin(box.angle);
    return {d.x * c + d.y * s, -d.x * s + d.y * c};
}

bool BoxCircle(const WorldShape& box, const WorldShape& circle) {
    Vec2 local = ToBoxFrame(box, circle.center);
    // Clamping gives the point of the box nearest to the circle's centre. For a centre inside the
    // box that is the centre itself, so the distance is 0.
    float cx = std::clamp(local.x, -box.boxHalf.x, box.boxHalf.x);
    float cy = std::clamp(local.y, -box.boxHalf.y, box.boxHalf.y);
    float dx = local.x - cx, dy = local.y - cy;
    float r = circle.radius - TOUCH_SLACK;
    return r > 0 && dx * dx + dy * dy < r * r;
}

// Separating axes: two turned boxes overlap unless one of their four side directions parts them.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    Vec2 axes[4] = {{std::cos(a.angle), std::sin(a.angle)},
                    {-std::sin(a.angle), std::cos(a.angle)},
                    {std::cos(b.angle), std::sin(b.angle)},
                    {-std::sin(b.angle), std::cos(b.angle)}};
    Vec2 d = b.center - a.center;
    auto dot = [](Vec2 u, Vec2 v) { return u.x * v.x + u.y * v.y; };
    for (const Vec2& l : axes) {
        // Half the length of each box's shadow on the axis. A square with half side 1 turned by 45
        // degrees casts about 1.414, so beside an unturned one they part at a distance of about
        // 2.414.
        float ra = a.boxHalf.x * std::fabs(dot(axes[0], l)) + a.boxHalf.y * std::fabs(dot(axes[1], l));
        float rb = b.boxHalf.x * std::fabs(dot(axes[2], l)) + b.boxHalf.y * std::fabs(dot(axes[3], l));
        if (std::fabs(dot(d, l)) >= ra + rb - TOUCH_SLACK) return false;
    }
    return true;
}

WorldShape Shifted(WorldShape s, Vec2 by) {
    s.center = s.center + by;
    return s;
}
}  // namespace

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    using K = WorldShape::Kind;
    if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b);
    if (a.kind == K::Circle && b.kind == K::Circle) {
        Vec2 d = a.center - b.center;
        float r = a.radius + b.radius - TOUCH_SLACK;
        // Without the test for r > 0, a negative r would turn positive when squared, and two
        // circles of radius 0 at one place would overlap.
        return r > 0 && d.x * d.x + d.y * d.y < r * r;
    }
    return a.kind == K::Box ? BoxCircle(a, b) : BoxCircle(b, a);
}

Collider2D::Collider2D() : m_CreationIndex(s_NextCollider++) {}

Vec2 Collider2D::WorldCenter() const { return transform().TransformPoint(Vec3(m_Offset)).xy(); }

// Points on the edge count as inside, and no slack is taken off as it is between shapes.
bool Collider2D::OverlapPoint(Vec2 p) const {
    WorldShape s = worldShape();
    if (s.kind == WorldShape::Kind::Box) {
        Vec2 d = ToBoxFrame(s, p);
        return std::fabs(d.x) <= s.boxHalf.x && std::fabs(d.y) <= s.boxHalf.y;
    }
    Vec2 d = p - s.center;
    return d.x * d.x + d.y * d.y <= s.radius * s.radius;
}

void Collider2D::OnEnable() {
    // Forgets the old position, so a collider moved while disabled is not swept across the gap
    // when it returns.
    m_HasPrev = false;
    world().System<ContactSystem>().Add(this);
}

void Collider2D::OnDisable() {
    if (auto* sys = world().FindSystem<ContactSystem>()) sys->Remove(this);
}

WorldShape BoxCollider2D::ShapeAt(Vec2 center) const {
    Vec2 scale = transform().lossyScale();
    // fabs keeps the half sizes positive when a negative scale mirrors the object.
    float w = std::fabs(m_Size.x * scale.x) / 2, h = std::fabs(m_Size.y * scale.y) / 2;
    // The enclosing world-aligned box serves the broad phase; contacts use the turned box itself.
    float rad = transform().rotation() * DEG2RAD;
    float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    // Removes rounding residue at quarter turns, so half sizes 2 and 1 turned by 90 degrees give
    // extents of exactly 1 and 2 in height.
    if (c < 1e-5f) c = 0;
    if (s < 1e-5f) s = 0;
    WorldShape out;
    out.kind = WorldShape::Kind::Box;
    out.center = center;
    out.halfExtents = {w * c + h * s, w * s + h * c};
    out.boxHalf = {w, h};
    out.angle = rad;
    return out;
}

WorldShape CircleCollider2D::ShapeAt(Vec2 center) const {
    Vec2 scale = transform().lossyScale();
    WorldShape out;
    out.kind = WorldShape::Kind::Circle;
    out.center = center;
    // A circle stays a circle under uneven scale and takes the larger factor: radius 0.5 at scale
    // (2, -3) becomes 1.5.
    out.radius = std::fabs(m_Radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return out;
}

void ContactSystem::Add(Collider2D* c) {
    if (std::find(m_Colliders.begin(), m_Colliders.end(), c) != m_Colliders.end()) return;
    // Kept in creation order, which fixes the order contacts are delivered in.
    auto at = std::lower_bound(m_Colliders.begin(), m_Colliders.end(), c,
                               [](Collider2D* a, Collider2D* b) { return a->creationIndex() < b->creationIndex(); });
    m_Colliders.insert(at, c);
}

void ContactSystem::Remove(Collider2D* c) {
    m_Colliders.erase(std::remove(m_Colliders.begin(), m_Colliders.end(), c), m_Colliders.end());
    // A collider that leaves and comes back begins its contacts anew.
    std::uint64_t id = c->creationIndex();
    for (auto it = m_Overlapping.begin(); it != m_Overlapping.end();)
        it = (it->first == id || it->second == id) ? m_Overlapping.erase(it) : std::next(it);
}

void ContactSystem::OnComponentDestroyed(Component& c) {
    // Must run while the object is still a whole Collider2D, as the cast and Remove both read it.
    // If OnDisable has already removed it, Remove finds nothing more to erase.
    if (auto* col = dynamic_cast<Collider2D*>(&c)) Remove(col);
}

std::vector<Collider2D*> ContactSystem::colliders() const {
    std::vector<Collider2D*> out;
    for (Collider2D* c : m_Colliders)
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

// Returns 0 while an active collider has not been through a Step or its centre has moved since the
// last one, otherwise infinity.
float ContactSystem::StillFor(const World& /*world*/) const {
    for (const Collider2D* c : m_Colliders) {
        if (!c->isActiveAndEnabled()) continue;
        if (!c->m_HasPrev) return 0.f;
        const Vec2 now = c->worldShape().center;
        if (now.x != c->m_PrevCenter.x || now.y != c->m_PrevCenter.y) return 0.f;
    }
    return std::numeric_limits<float>::infinity();
}

void ContactSystem::Step(World& /*world*/, float /*dt*/) {
    struct Moving {
        Collider2D* col;
        WorldShape now;  // at the current position
        Vec2 from;       // centre at the previous step
        Bounds swept;
    };
    std::vector<Moving> moving;
    moving.reserve(m_Colliders.size());
    for (Collider2D* c : m_Colliders) {
        if (!c->isActiveAndEnabled()) continue;
        Moving m{c, c->worldShape(), {}, {}};
        // With no previous position the motion has zero length, so only the present place is
        // tested.
        m.from = c->m_HasPrev ? c->m_PrevCenter : m.now.center;
        // The earlier bounds are the present shape moved back to the old centre.
        Bounds a = BoundsOf(m.now), b = BoundsOf(Shifted(m.now, m.from - m.now.center));
        m.swept = {{std::min(a.lo.x, b.lo.x), std::min(a.lo.y, b.lo.y)},
                   {std::max(a.hi.x, b.hi.x), std::max(a.hi.y, b.hi.y)}};
        moving.push_back(m);
    }

    std::set<PairKey> overlapping;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> begun;
    // The list is in creation order, so each pair comes up once with the lower index first, and
    // its key matches the one stored in the last step.
    for (size_t i = 0; i < moving.size(); ++i) {
        for (size_t j = i + 1; j < moving.size(); ++j) {
            const Moving& a = moving[i];
            const Moving& b = moving[j];
            if (a.col->gameObject() == b.col->gameObject()) continue;
            if (!BoundsOverlap(a.swept, b.swept)) continue;
            PairKey key{a.col->creationIndex(), b.col->creationIndex()};
            bool endOverlap = ShapesOverlap(a.now, b.now);
            // Must come before the check for a known pair: skipping first would drop a lasting
            // contact from the new set, and the next step would report it as begun again.
            if (endOverlap) overlapping.insert(key);
            if (m_Overlapping.count(key)) continue;
            bool touched = endOverlap;
            if (!touched) {
                // Walk the motion of b relative to a from the last step to this one.
                Vec2 relFrom = (b.from - a.from), relNow = (b.now.center - a.now.center);
                Vec2 move = relNow - relFrom;
                // For sizes 1 and 2 the unit is 0.25, so a relative move of 3 takes 12 steps. The
                // floor of 1e-3 prevents division by zero for shapes without size.
                float unit = std::max(std::min(SmallestSize(a.now), SmallestSize(b.now)) * SUBSTEP_FRACTION, 1e-3f);
                int steps = std::clamp(static_cast<int>(std::ceil(move.Length() / unit)), 1, MAX_SUBSTEPS);
                // Samples start at the old position and stop short of t = 1, since endOverlap has
                // already tested the end.
                for (int k = 0; k < steps && !touched; ++k) {
                    float t = static_cast<float>(k) / static_cast<float>(steps);
                    WorldShape bb = b.now;
                    // The shape a stays at its present place and b carries the whole relative
                    // motion, so two colliders moving together do not sweep through each other.
                    bb.center = a.now.center + relFrom + move * t;
                    touched = ShapesOverlap(a.now, bb);
                }
            }
            if (touched) begun.emplace_back(a.col, b.col);
        }
    }
    // Pairs and positions are stored before any handler runs, so that a handler disabling a
    // collider changes the final state and is not overwritten.
    m_Overlapping = std::move(overlapping);
    for (const Moving& m : moving) {
        m.col->m_PrevCenter = m.now.center;
        m.col->m_HasPrev = true;
    }

    auto tell = [](Collider2D* self, Collider2D& other) {
        // A copied list of Refs, because a handler may add or remove components during the walk;
        // those added meanwhile are not called for this contact.
        std::vector<Ref<Component>> comps;
        for (auto& c : self->gameObject()->components()) comps.emplace_back(c.get());
        for (auto& c : comps)
            if (c && self->gameObject()->activeInHierarchy() && other.IsAlive()) c->OnTriggerEnter2D(other);
    };
    for (auto& [a, b] : begun) {
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        tell(a.get(), *b);
        // Checked again because the first side's handlers may have destroyed or disabled either
        // collider; the second side is then not told.
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        tell(b.get(), *a);
    }
}

Collider2D* Physics2D::OverlapPoint(Vec2 point) {
    auto all = OverlapPointAll(point);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point) {
    std::vector<Collider2D*> out;
    World* w = World::CurrentOrNull();
    if (!w) return out;
    auto* sys = w->FindSystem<ContactSystem>();
    if (!sys) return out;
    for (Collider2D* c : sys->colliders())
        if (c->OverlapPoint(point)) out.push_back(c);
    // Puts the newest collider first, which is the one OverlapPoint returns.
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace engine
