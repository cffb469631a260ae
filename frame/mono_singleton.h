// Base of the managers that are components of a scene object, one per T.
//
// Instance() returns the live T component, looking it up among the scene's objects first and creating
// a persistent object "(singleton) <full type name>" with a T on it when there is none. Once any T
// component has been destroyed (also at shutdown), Instance() returns null for the rest of the run;
// callers must be ready for that. "The run" is one engine world: a new World starts afresh.
#pragma once
#include <limits>
#include <mutex>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/world.h"
#include "frame/type_name.h"

namespace GameFrame {

// Non-template part, so the world can tell a destroyed singleton component without knowing its T.
class MonoSingletonBase : public engine::Component {
public:
    MonoSingletonBase();

protected:
    friend class MonoSingletonWatch;
    // Called when this component is destroyed, whatever the subclass does in OnDestroy.
    virtual void MarkQuitting(unsigned long worldGeneration) = 0;
};

// Hears every component destruction of its world and marks singleton types as finished.
class MonoSingletonWatch : public engine::FrameSystem {
public:
    static constexpr engine::FramePhase PHASE = engine::FramePhase::Input;
    void Step(engine::World&, float) override {}
    void OnComponentDestroyed(engine::Component& c) override;
    // It only listens.
    float StillFor(const engine::World&) const override { return std::numeric_limits<float>::infinity(); }
};

template <class T>
class MonoSingleton : public MonoSingletonBase {
public:
    static T* Instance() {
        engine::World* world = engine::World::CurrentOrNull();
        if (!world || applicationIsQuitting()) return nullptr;
        std::lock_guard<std::recursive_mutex> guard(s_lock);
        T* live = _instance.get();
        if (live && &live->world() == world) return live;

        auto found = world->FindObjectsOfType<T>(true);
        _instance = found.empty() ? nullptr : found.front();
        if (found.size() > 1) return _instance.get();
        // A world being torn down gets no new managers: callers see none, as at application exit.
        if (!_instance && world->isShuttingDown()) return nullptr;
        if (!_instance) {
            engine::GameObject* go = world->CreateObject("(singleton) " + FullTypeName<T>());
            go->SetDontDestroyOnLoad(true);
            _instance = go->AddComponent<T>();
        }
        return _instance.get();
    }

    static bool applicationIsQuitting() {
        engine::World* world = engine::World::CurrentOrNull();
        return world && s_QuitGeneration == world->generation();
    }

protected:
    void MarkQuitting(unsigned long worldGeneration) override { s_QuitGeneration = worldGeneration; }

private:
    static inline engine::Ref<T> _instance;
    // Recursive: a T whose Awake asks for Instance() runs inside the creation step.
    static inline std::recursive_mutex s_lock;
    // The world in which a T was destroyed; 0 for none (worlds are numbered from 1).
    static inline unsigned long s_QuitGeneration = 0;
};

}  // namespace GameFrame
