// Checked handles to scene objects: a Ref reads as null from the moment its target is destroyed,
// so code that holds one across frames never touches a dead object.
#pragma once
#include <memory>

namespace engine {

struct LifeToken {
    bool alive = true;
};

// Base of everything that lives in the scene and can be destroyed (objects and components).
class Object {
public:
    Object() : m_Life(std::make_shared<LifeToken>()) {}
    virtual ~Object() { m_Life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return m_Life->alive; }
    const std::shared_ptr<LifeToken>& life() const { return m_Life; }

protected:
    void MarkDead() { m_Life->alive = false; }

private:
    std::shared_ptr<LifeToken> m_Life;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_Ptr(target), m_Life(target ? target->life() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : m_Ptr(other.get()), m_Life(other.get() ? other.get()->life() : nullptr) {}

    T* get() const { return m_Life && m_Life->alive ? m_Ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void Reset() {
        m_Ptr = nullptr;
        m_Life.reset();
    }

private:
    T* m_Ptr = nullptr;
    std::shared_ptr<LifeToken> m_Life;
};

}  // namespace engine
