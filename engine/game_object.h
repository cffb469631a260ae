// Scene objects and their transforms. Positions are parent-relative; rotation is about z in degrees,
// counter-clockwise positive. The world owns every object; children are destroyed with their parent.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/layout_version.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_Owner(owner) {}

    GameObject& gameObject() const { return m_Owner; }
    Transform* parent() const { return m_Parent; }
    const std::vector<Transform*>& children() const { return m_Children; }
    int childCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int i) const { return m_Children.at(i); }
    // A direct or deeper child by object name ("a/b" walks a path), or null.
    Transform* Find(const std::string& path) const;

    // Attaches to a new parent (null for the root). With worldPositionStays the world position,
    // rotation and scale are kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    Vec3 localPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vec3 p) { m_LocalPosition = p; }
    float localRotation() const { return m_LocalRotation; }
    void SetLocalRotation(float deg) { m_LocalRotation = deg; }
    Vec2 localScale() const { return m_LocalScale; }
    // Scales reach the UI layout; positions and rotations do not.
    void SetLocalScale(Vec2 s) {
        if (!(s.x == m_LocalScale.x && s.y == m_LocalScale.y)) LayoutVersion::Bump();
        m_LocalScale = s;
    }
    void SetLocalScale(float s) { SetLocalScale(Vec2{s, s}); }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;  // world z rotation in degrees
    void SetRotation(float worldDeg);
    Vec2 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

private:
    friend class World;
    friend class GameObject;
    GameObject& m_Owner;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    Vec3 m_LocalPosition;
    float m_LocalRotation = 0;
    Vec2 m_LocalScale{1, 1};
};

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    Transform& transform() { return m_Transform; }
    const Transform& transform() const { return m_Transform; }
    World& world() const { return m_World; }

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    // Kept across scene changes.
    bool dontDestroyOnLoad() const { return m_DontDestroyOnLoad; }
    void SetDontDestroyOnLoad(bool keep) { m_DontDestroyOnLoad = keep; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // Only components that have a per-frame step are stepped each frame; most (transforms of the
        // UI, images, texts) have none.
        c->m_HasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        c->m_HasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        c->m_HasStart = !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
        Attach(std::move(c));
        return raw;
    }

    // Look-ups by type are remembered until a component is added to or removed from this object:
    // the UI layout asks every object for the same few types every frame.
    template <class T>
    T* GetComponent() const {
        const void* type = &LookupKey<T>::key;
        for (const Lookup& l : m_Lookups)
            if (l.type == type) return static_cast<T*>(l.first);
        T* found = nullptr;
        for (auto& c : m_Components)
            if (!c->m_Destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    break;
                }
        m_Lookups.push_back({type, found});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_Components)
            if (!c->m_Destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // The same as GetComponents, remembered like GetComponent: for per-frame walks. The list stays
    // valid while it is held, even if the object's components change meanwhile.
    template <class T>
    std::shared_ptr<const std::vector<T*>> GetComponentsCached() const {
        const void* type = &LookupKey<T>::key;
        for (const ListLookup& l : m_ListLookups)
            if (l.type == type) return std::static_pointer_cast<const std::vector<T*>>(l.list);
        auto list = std::make_shared<const std::vector<T*>>(GetComponents<T>());
        m_ListLookups.push_back({type, list});
        return list;
    }
    // This object first, then its descendants depth first. Inactive ones only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* ch : m_Transform.children())
            if (T* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &m_Transform; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }
    bool isDestroyed() const { return m_Destroyed; }

private:
    friend class World;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    void ForgetLookups() const {
        m_Lookups.clear();
        m_ListLookups.clear();
    }

    // One address per component type, to key the remembered look-ups.
    template <class T>
    struct LookupKey {
        static constexpr char key = 0;
    };
    struct Lookup {
        const void* type;
        void* first;
    };
    struct ListLookup {
        const void* type;
        std::shared_ptr<const void> list;
    };
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* ch : m_Transform.children()) ch->gameObject().CollectInChildren(out, includeInactive);
    }

    World& m_World;
    std::string m_Name;
    std::string m_Tag;
    Transform m_Transform;
    std::vector<std::unique_ptr<Component>> m_Components;
    mutable std::vector<Lookup> m_Lookups;
    mutable std::vector<ListLookup> m_ListLookups;
    bool m_ActiveSelf = true;
    bool m_DontDestroyOnLoad = false;
    bool m_Destroyed = false;
};

}  // namespace engine
