// The scene and its frame loop. One world is current at a time (tests make a fresh one each).
//
// A frame runs, in this order: input and gesture callbacks, then the actions queued with Later
// (completed asynchronous loads and file requests); Start of new components; Update; routines resumed;
// tweens advanced; 2D trigger contacts; LateUpdate; UI layout; deferred frees; render.
// Time is virtual: Tick(dt) advances game time by dt (scaled), and nothing ever sleeps.
#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"

namespace engine {

// The places in the frame where a subsystem steps.
enum class FramePhase { Input, Routines, Tweens, Physics, UILayout, Render, Count };

// A per-world subsystem (routines, tweens, contacts, UI, ...). Created on first use by World::System<S>(),
// which needs `static constexpr FramePhase PHASE` on S; it steps once per frame in its phase.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Step(World& world, float dt) = 0;
    // The object is being destroyed this frame (it already reads as destroyed).
    virtual void OnObjectDestroyed(GameObject& /*go*/) {}
    virtual void OnComponentDestroyed(Component& /*c*/) {}
    // Seconds of game time during which its steps will change nothing unless input comes or something
    // else changes (see Component::StillFor). 0 by default: the next frame may change something.
    virtual float StillFor(const World& /*world*/) const { return 0.f; }
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game runs in now. Asserts that there is one.
    static World& Current();
    static World* CurrentOrNull();
    // Distinguishes worlds made one after the other in one process (per-world state keys on it).
    unsigned long generation() const { return m_Generation; }
    // True while the world is being torn down: scene singletons must not create new objects then.
    bool isShuttingDown() const { return m_ShuttingDown; }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Destroys at once: the object and its children read as destroyed, their routines and tweens stop;
    // their memory is released at the end of the frame. Null and already destroyed objects are ignored.
    void Destroy(GameObject* go);
    void Destroy(Component* c);

    // Building a tree: Awake/OnEnable of the components added while a batch is open run when the
    // outermost batch closes, in the order the components were added, so siblings can find each other.
    void BeginBuild() { ++m_BuildDepth; }
    void EndBuild();

    // Live objects, in creation order.
    GameObject* Find(const std::string& name) const;
    std::vector<GameObject*> FindAll(const std::string& name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& go : m_Objects)
            if (!go->isDestroyed() && (includeInactive || go->activeInHierarchy()))
                if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& go : m_Objects)
            if (!go->isDestroyed() && (includeInactive || go->activeInHierarchy()))
                for (T* t : go->GetComponents<T>()) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_Objects; }
    // Destroys every object not marked to survive scene changes.
    void UnloadScene();

    // One frame of dt seconds of unscaled time.
    void Tick(float dt);
    // Runs whole frames of the fixed step until `seconds` of game time have passed.
    void RunFor(float seconds, float step = 1.f / 60.f);
    // The whole frames of `step` that cover `seconds`; a float sum a hair over a frame boundary adds none.
    static long FramesFor(float seconds, float step) { return static_cast<long>(std::ceil(seconds / step - 1e-4)); }
    // Game time is a sum of float steps: 30 steps of 1/60 s may land a hair below 0.5, and still count as 0.5.
    static constexpr double TIME_TOLERANCE = 1e-5;
    void RunFrames(int frames, float step = 1.f / 60.f);

    double time() const { return m_Time; }
    float deltaTime() const { return m_DeltaTime; }
    double unscaledTime() const { return m_UnscaledTime; }
    long frameCount() const { return m_FrameCount; }
    float timeScale() const { return m_TimeScale; }
    void SetTimeScale(float s) { m_TimeScale = s; }

    // Runs the action at the start of the next frame (after input). Used for asynchronous completions.
    void Later(std::function<void()> action);

    // How long the world stays as it is: the seconds of game time after the last frame during which no
    // frame would change anything, unless input or another outside event (a resize, a finished load)
    // comes. The least of what the systems, the active components with a per-frame step, the queued
    // Later actions and the components waiting for their Start say: 0 when the next frame may change
    // something, INFINITY when nothing at all is scheduled. A real-time loop sleeps for it.
    float StillFor() const;
    // What keeps the world from being still: the class names of the systems and components that say the
    // next frame may change something ("Later" and "Start" for queued actions and starting components).
    std::vector<std::string> Stirring() const;

    template <class S>
    S& System() {
        auto key = std::type_index(typeid(S));
        auto it = m_SystemIndex.find(key);
        if (it != m_SystemIndex.end()) return static_cast<S&>(*it->second);
        auto sys = std::make_unique<S>();
        S& ref = *sys;
        m_SystemIndex[key] = sys.get();
        m_Systems[static_cast<int>(S::PHASE)].push_back(std::move(sys));
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        auto it = m_SystemIndex.find(std::type_index(typeid(S)));
        return it == m_SystemIndex.end() ? nullptr : static_cast<S*>(it->second);
    }

    // Called by GameObject/Component; not for game code.
    void OnComponentAdded(Component* c);
    void OnActiveChanged(GameObject& go);
    void NotifyEnableState(Component& c);

private:
    void DestroyTree(GameObject& go);
    void DestroyComponentNow(Component& c);
    void RunAwake(Component* c);
    void StepPhase(FramePhase phase, float dt);
    void FreeDestroyed();
    // Calls visit(name, seconds) for every part that has a say in StillFor, until visit returns false.
    template <class Visit>
    void VisitStillness(Visit&& visit) const;

    static World* s_Current;
    World* m_Previous = nullptr;
    unsigned long m_Generation;
    std::vector<std::unique_ptr<GameObject>> m_Objects;
    // Every component in the order it was added; destroyed ones are dropped at the end of the frame.
    std::vector<Component*> m_Components;
    // The components with a per-frame step of their own, in the order they were added.
    std::vector<Component*> m_Updaters;
    std::vector<Component*> m_LateUpdaters;
    std::vector<Component*> m_PendingAwake;
    std::vector<Component*> m_PendingStart;
    std::vector<std::function<void()>> m_Later;
    std::vector<std::unique_ptr<FrameSystem>> m_Systems[static_cast<int>(FramePhase::Count)];
    std::unordered_map<std::type_index, FrameSystem*> m_SystemIndex;
    int m_BuildDepth = 0;
    bool m_HasDestroyed = false;
    bool m_ShuttingDown = false;
    unsigned long m_NextSerial = 1;
    double m_Time = 0, m_UnscaledTime = 0;
    float m_DeltaTime = 0, m_TimeScale = 1;
    long m_FrameCount = 0;
};

// Static shorthands over the current world, for game code.
struct Time {
    static double time() { return World::Current().time(); }
    static float deltaTime() { return World::Current().deltaTime(); }
    static long frameCount() { return World::Current().frameCount(); }
};

}  // namespace engine
