/*
 * Keeps the parent-child tree of transforms, works out world placement from it, and tracks which
 * objects and components are in effect. World position, rotation and scale aren't stored: they are
 * computed on demand by recursing up the parent chain, so moving a parent needs no update of its
 * children. Reparenting, toggling and attaching first bump LayoutVersion, then change the state,
 * and last tell the world, so whatever it calls sees the finished state.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

Transform& Component::transform() const { return m_GameObject->transform(); }
World& Component::world() const { return m_GameObject->world(); }

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled || m_Destroyed) return;
    LayoutVersion::Bump();
    m_Enabled = enabled;
    m_GameObject->world().NotifyEnableState(*this);
}

bool Component::isActiveAndEnabled() const {
    return !m_Destroyed && m_Enabled && m_GameObject && m_GameObject->activeInHierarchy();
}

// Takes one path segment per level. If the rest of the path fails under one child, the search goes
// on to later siblings of the same name.
Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* ch : m_Children) {
        if (ch->m_Owner.isDestroyed() || ch->m_Owner.name() != head) continue;
        if (slash == std::string::npos) return ch;
        if (Transform* deeper = ch->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    LayoutVersion::Bump();
    if (parent == m_Parent) return;
    // Refuse cycles: a transform cannot become a child of its own descendant.
    for (Transform* p = parent; p; p = p->m_Parent)
        if (p == this) return;
    // World values and the old active state are read while m_Parent is still the old one, because
    // each of them walks the parent chain.
    Vec3 pos = position();
    float rot = rotation();
    Vec2 scale = lossyScale();
    if (m_Parent) {
        auto& sib = m_Parent->m_Children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    bool wasActive = m_Owner.activeInHierarchy();
    m_Parent = parent;
    if (parent) parent->m_Children.push_back(this);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vec2 ps = parent ? parent->lossyScale() : Vec2{1, 1};
        // World scale 2 under a parent of world scale 4 becomes local 0.5. A zero parent scale
        // can't be divided out, so the world scale is used as it is.
        m_LocalScale = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y};
    }
    if (wasActive != m_Owner.activeInHierarchy()) m_Owner.world().OnActiveChanged(m_Owner);
}

Vec3 Transform::position() const { return m_Parent ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition; }

void Transform::SetPosition(Vec3 world) { m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(world) : world; }

// Angles add up without wrapping: 270 under a parent at 180 gives 450.
float Transform::rotation() const { return m_Parent ? m_Parent->rotation() + m_LocalRotation : m_LocalRotation; }

void Transform::SetRotation(float worldDeg) { m_LocalRotation = m_Parent ? worldDeg - m_Parent->rotation() : worldDeg; }

Vec2 Transform::lossyScale() const {
    if (!m_Parent) return m_LocalScale;
    Vec2 p = m_Parent->lossyScale();
    return {p.x * m_LocalScale.x, p.y * m_LocalScale.y};
}

// Scale, then rotate, then translate, one level at a time: (1, 0) with scale 2, rotation 90 and
// position (5, 0) becomes (2, 0), (0, 2), then (5, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 scaled{local.x * m_LocalScale.x, local.y * m_LocalScale.y};
    Vec2 r = RotateDeg(scaled, m_LocalRotation);
    Vec3 inParent{r.x + m_LocalPosition.x, r.y + m_LocalPosition.y, local.z + m_LocalPosition.z};
    return m_Parent ? m_Parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the outermost ancestor inwards, with the steps reversed at each
// level. An axis of zero scale is left undivided.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = m_Parent ? m_Parent->InverseTransformPoint(world) : world;
    Vec2 d{inParent.x - m_LocalPosition.x, inParent.y - m_LocalPosition.y};
    Vec2 r = RotateDeg(d, -m_LocalRotation);
    return {m_LocalScale.x != 0 ? r.x / m_LocalScale.x : r.x, m_LocalScale.y != 0 ? r.y / m_LocalScale.y : r.y,
            inParent.z - m_LocalPosition.z};
}

GameObject::GameObject(World& world, std::string name) : m_World(world), m_Name(std::move(name)), m_Transform(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &m_Transform; t; t = t->parent())
        if (!t->gameObject().m_ActiveSelf || t->gameObject().m_Destroyed) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active || m_Destroyed) return;
    LayoutVersion::Bump();
    bool was = activeInHierarchy();
    m_ActiveSelf = active;
    // Under an inactive ancestor only the own flag changes; the effective state doesn't, so the
    // world isn't told.
    if (was != activeInHierarchy()) m_World.OnActiveChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->m_GameObject = this;
    Component* raw = c.get();
    m_Components.push_back(std::move(c));
    // A remembered look-up may hold null for the type just added and would go on hiding it.
    ForgetLookups();
    LayoutVersion::Bump();
    m_World.OnComponentAdded(raw);
}

}  // namespace engine
