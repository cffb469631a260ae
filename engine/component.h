// A behaviour attached to a game object. The world calls its hooks in this order:
// Awake, OnEnable, Start (before its first Update), Update, LateUpdate, OnDisable, OnDestroy;
// OnTriggerEnter2D when a 2D trigger contact begins.
#pragma once
#include <string>

#include "engine/ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class World;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return m_GameObject; }
    Transform& transform() const;
    World& world() const;

    // A disabled component gets no Update and hosts no running routines; an enabled one on an inactive
    // object is not active either.
    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Enabled, alive and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    // An animation clip of this object's animator ended (non-looping clips only).
    virtual void OnAnimationEnd(const std::string& /*clip*/) {}
    // For a still screen: the seconds of game time during which this component's Update and LateUpdate
    // will change nothing, as long as no input comes and nothing else in the world changes. Asked after a
    // frame, of active components that have an Update or LateUpdate. 0 (the default) says the next frame
    // may change something, so a component that does not say keeps the frames running; INFINITY says it
    // waits only for others.
    virtual float StillFor() const { return 0.f; }

private:
    friend class GameObject;
    friend class World;
    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_Destroyed = false;
    // Whether OnEnable has been called and OnDisable not yet since.
    bool m_EnableNotified = false;
    // Whether the component's class has its own Start / Update / LateUpdate (set when it is added).
    bool m_HasStart = true;
    bool m_HasUpdate = true;
    bool m_HasLateUpdate = true;
    unsigned long m_Serial = 0;
};

}  // namespace engine
