/*
 * Owns the scene's objects, tells components of waking, enabling and destruction, and drives the
 * frame through Tick. OnComponentAdded files a new component into the lists that Tick and EndBuild
 * walk later. Destroying only marks things and runs their hooks; FreeDestroyed releases the memory
 * late in the frame, so the raw pointers in those lists hold while hooks run. StillFor and
 * Stirring ask the same parts, through VisitStillness, whether the next frame could change
 * anything.
 */
#include "engine/world.h"

#include <cxxabi.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <typeinfo>

namespace engine {

World* World::s_Current = nullptr;

namespace {
// Counts up from 1, so a later world differs from an earlier one even if it lands at the same
// address.
unsigned long s_NextGeneration = 1;
}

// The world that was current is remembered, and the destructor makes it current again, so a world
// may be made inside the life of another.
World::World() : m_Previous(s_Current), m_Generation(s_NextGeneration++) { s_Current = this; }

World::~World() {
    // Tear down as a scene unload would: everyone hears OnDisable/OnDestroy while the world still exists.
    m_ShuttingDown = true;
    // Index walk: a teardown hook may still create objects; they are destroyed in turn.
    for (size_t i = 0; i < m_Objects.size(); ++i) {
        // A hook that creates objects may make m_Objects reallocate, which moves the owning
        // pointers but not the objects, so this raw pointer holds. Children are skipped because
        // DestroyTree takes them along with their root.
        GameObject* go = m_Objects[i].get();
        if (!go->isDestroyed() && !go->transform().parent()) Destroy(go);
    }
    // The systems go before the objects, so whatever object pointers they hold still point to
    // existing memory while they are destructed.
    for (auto& phase : m_Systems) phase.clear();
    m_SystemIndex.clear();
    m_Objects.clear();
    if (s_Current == this) s_Current = m_Previous;
}

World& World::Current() {
    assert(s_Current && "no world is running");
    return *s_Current;
}

World* World::CurrentOrNull() { return s_Current; }

GameObject* World::CreateObject(std::string name, Transform* parent) {
    LayoutVersion::Bump();
    auto go = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = go.get();
    m_Objects.push_back(std::move(go));
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

void World::OnComponentAdded(Component* c) {
    c->m_Serial = m_NextSerial++;
    m_Components.push_back(c);
    if (c->m_HasUpdate) m_Updaters.push_back(c);
    if (c->m_HasLateUpdate) m_LateUpdaters.push_back(c);
    // A component with none of the three steps has nothing to start: it is not watched for its Start.
    if (c->m_HasStart || c->m_HasUpdate || c->m_HasLateUpdate) m_PendingStart.push_back(c);
    // On an inactive object outside a batch nothing is queued for Awake; NotifyEnableState wakes
    // the component once it becomes active.
    if (m_BuildDepth > 0)
        m_PendingAwake.push_back(c);
    else if (c->gameObject()->activeInHierarchy())
        RunAwake(c);
}

// Awake runs at most once, as the flag is set before the hook. Awake may destroy the component,
// hence the second check, or switch it so that NotifyEnableState has already sent OnEnable, hence
// the look at m_EnableNotified.
void World::RunAwake(Component* c) {
    if (c->m_Awoken || c->m_Destroyed) return;
    c->m_Awoken = true;
    c->Awake();
    if (c->m_Destroyed) return;
    if (c->isActiveAndEnabled() && !c->m_EnableNotified) {
        c->m_EnableNotified = true;
        c->OnEnable();
    }
}

void World::EndBuild() {
    // With two batches open the first call only lowers the depth from 2 to 1, and the second does
    // the waking. A call with no open batch does nothing.
    if (m_BuildDepth == 0 || --m_BuildDepth > 0) return;
    // Taken out first, so an Awake that opens a batch of its own fills a new list instead of the
    // one being walked.
    auto pending = std::move(m_PendingAwake);
    m_PendingAwake.clear();
    for (Component* c : pending)
        if (!c->m_Destroyed && c->gameObject()->activeInHierarchy()) RunAwake(c);
}

// m_EnableNotified holds what the component was last told. A hook runs only when that differs from
// the real state, so repeated calls with no change are harmless.
void World::NotifyEnableState(Component& c) {
    if (c.m_Destroyed) return;
    bool should = c.isActiveAndEnabled();
    if (should && !c.m_EnableNotified) {
        if (!c.m_Awoken) {
            // Still inside a build batch: EndBuild will wake it.
            if (std::find(m_PendingAwake.begin(), m_PendingAwake.end(), &c) != m_PendingAwake.end()) return;
            // On first activation RunAwake sends OnEnable too, after Awake.
            RunAwake(&c);
            return;
        }
        c.m_EnableNotified = true;
        c.OnEnable();
    } else if (!should && c.m_EnableNotified) {
        c.m_EnableNotified = false;
        c.OnDisable();
    }
}

void World::OnActiveChanged(GameObject& go) {
    // Copies: hooks may add components or children while we walk.
    auto comps = std::vector<Component*>();
    for (auto& c : go.components()) comps.push_back(c.get());
    for (Component* c : comps) NotifyEnableState(*c);
    // A child that is switched off itself was inactive before and stays so, so its whole branch is
    // left out.
    auto children = go.transform().children();
    for (Transform* ch : children)
        if (!ch->gameObject().isDestroyed() && ch->gameObject().activeSelf()) OnActiveChanged(ch->gameObject());
}

void World::DestroyComponentNow(Component& c) {
    if (c.m_Destroyed) return;
    if (c.m_EnableNotified) {
        c.m_EnableNotified = false;
        c.OnDisable();
    }
    // Marked before OnDestroy, so a Destroy of the same component from that hook returns at once.
    c.m_Destroyed = true;
    c.MarkDead();
    if (c.m_GameObject) c.m_GameObject->ForgetLookups();
    LayoutVersion::Bump();
    // OnDestroy only for components that were ever awake, as an engine would.
    if (c.m_Awoken) c.OnDestroy();
    for (auto& phase : m_Systems)
        for (auto& s : phase) s->OnComponentDestroyed(c);
}

void World::DestroyTree(GameObject& go) {
    if (go.m_Destroyed) return;
    LayoutVersion::Bump();
    // Everyone in the tree stops being active before anyone hears OnDestroy.
    std::vector<GameObject*> tree{&go};
    // The list grows while it is walked, which puts parents before their children: a root with
    // children A and B, and C under A, gives root, A, B, C.
    for (size_t i = 0; i < tree.size(); ++i)
        for (Transform* ch : tree[i]->transform().children())
            if (!ch->gameObject().m_Destroyed) tree.push_back(&ch->gameObject());
    for (GameObject* g : tree) {
        for (auto& c : g->components())
            if (c->m_EnableNotified && !c->m_Destroyed) {
                c->m_EnableNotified = false;
                c->OnDisable();
            }
    }
    // The whole tree is marked before the first OnDestroy, so a hook that looks at a relative
    // finds it destroyed already, and destroying it again does nothing.
    for (GameObject* g : tree) {
        g->m_Destroyed = true;
        g->MarkDead();
    }
    for (GameObject* g : tree) {
        std::vector<Component*> comps;
        for (auto& c : g->components()) comps.push_back(c.get());
        for (Component* c : comps) DestroyComponentNow(*c);
        for (auto& phase : m_Systems)
            for (auto& s : phase) s->OnObjectDestroyed(*g);
    }
}

void World::Destroy(GameObject* go) {
    if (!go || go->m_Destroyed) return;
    DestroyTree(*go);
    // Without this flag FreeDestroyed returns early and the memory is kept.
    m_HasDestroyed = true;
}

void World::Destroy(Component* c) {
    if (!c || c->m_Destroyed) return;
    DestroyComponentNow(*c);
    m_HasDestroyed = true;
}

GameObject* World::Find(const std::string& name) const {
    for (auto& go : m_Objects)
        if (!go->isDestroyed() && go->activeInHierarchy() && go->name() == name) return go.get();
    return nullptr;
}

// Unlike Find, this returns inactive objects too.
std::vector<GameObject*> World::FindAll(const std::string& name) const {
    std::vector<GameObject*> out;
    for (auto& go : m_Objects)
        if (!go->isDestroyed() && go->name() == name) out.push_back(go.get());
    return out;
}

void World::UnloadScene() {
    // Collected first, since teardown hooks may add to m_Objects during the walk. Only roots are
    // asked for their mark, so a child goes or stays with its root.
    std::vector<GameObject*> roots;
    for (auto& go : m_Objects)
        if (!go->isDestroyed() && !go->transform().parent() && !go->dontDestroyOnLoad()) roots.push_back(go.get());
    for (GameObject* go : roots) Destroy(go);
}

void World::Later(std::function<void()> action) { m_Later.push_back(std::move(action)); }

void World::StepPhase(FramePhase phase, float dt) {
    auto& list = m_Systems[static_cast<int>(phase)];
    // Index walk: a system may create another one while stepping.
    for (size_t i = 0; i < list.size(); ++i) list[i]->Step(*this, dt);
}

void World::Tick(float dt) {
    // A negative, infinite or NaN step counts as 0: the frame still runs in full, but time stands
    // still.
    if (dt < 0 || !std::isfinite(dt)) dt = 0;
    m_UnscaledTime += dt;
    // With a time scale of 0.5, a dt of 0.02 moves game time by 0.01 and unscaled time by 0.02.
    m_DeltaTime = dt * m_TimeScale;
    m_Time += m_DeltaTime;
    ++m_FrameCount;

    StepPhase(FramePhase::Input, m_DeltaTime);
    // An action queued during the Input step still runs in this frame; one queued by another
    // action lands in the emptied list and waits for the next.
    auto later = std::move(m_Later);
    m_Later.clear();
    for (auto& action : later) action();

    // A component that is asleep or inactive goes back on the list and is tried again next frame.
    // One that starts here gets its first Update in this same frame.
    auto starting = std::move(m_PendingStart);
    m_PendingStart.clear();
    for (Component* c : starting) {
        if (c->m_Destroyed) continue;
        if (c->m_Awoken && c->isActiveAndEnabled()) {
            c->m_Started = true;
            c->Start();
        } else {
            m_PendingStart.push_back(c);
        }
    }

    // Nothing is erased from the list before FreeDestroyed, so the indexes stay valid even if an
    // Update adds components. Those have had no Start yet and lie beyond n.
    size_t n = m_Updaters.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_Updaters[i];
        if (c->m_Started && c->isActiveAndEnabled()) c->Update();
    }
    StepPhase(FramePhase::Routines, m_DeltaTime);
    StepPhase(FramePhase::Tweens, m_DeltaTime);
    StepPhase(FramePhase::Physics, m_DeltaTime);
    n = m_LateUpdaters.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_LateUpdaters[i];
        if (c->m_Started && c->isActiveAndEnabled()) c->LateUpdate();
    }
    StepPhase(FramePhase::UILayout, m_DeltaTime);
    FreeDestroyed();
    StepPhase(FramePhase::Render, m_DeltaTime);
}

// Runs after the last component walk of the frame. What is destroyed during Render waits for the
// next frame's call.
void World::FreeDestroyed() {
    if (!m_HasDestroyed) return;
    m_HasDestroyed = false;
    // The raw pointer lists are purged first, because the flag they test lives in the component,
    // which is freed further down.
    auto dead = [](Component* c) { return c->m_Destroyed; };
    m_Components.erase(std::remove_if(m_Components.begin(), m_Components.end(), dead), m_Components.end());
    m_Updaters.erase(std::remove_if(m_Updaters.begin(), m_Updaters.end(), dead), m_Updaters.end());
    m_LateUpdaters.erase(std::remove_if(m_LateUpdaters.begin(), m_LateUpdaters.end(), dead), m_LateUpdaters.end());
    m_PendingStart.erase(std::remove_if(m_PendingStart.begin(), m_PendingStart.end(), dead), m_PendingStart.end());
    m_PendingAwake.erase(std::remove_if(m_PendingAwake.begin(), m_PendingAwake.end(), dead), m_PendingAwake.end());
    for (auto& go : m_Objects) {
        if (go->m_Destroyed) {
            // A surviving parent must drop its pointer to the freed child. A destroyed parent goes
            // in the same pass, so its list needs no repair.
            Transform* p = go->transform().parent();
            if (p && !p->gameObject().m_Destroyed) {
                auto& sib = p->m_Children;
                sib.erase(std::remove(sib.begin(), sib.end(), &go->transform()), sib.end());
            }
        } else {
            // A live object may have lost single components through Destroy(Component*).
            auto& comps = go->m_Components;
            comps.erase(std::remove_if(comps.begin(), comps.end(),
                                       [](const std::unique_ptr<Component>& c) { return c->m_Destroyed; }),
                        comps.end());
        }
    }
    m_Objects.erase(std::remove_if(m_Objects.begin(), m_Objects.end(),
                                   [](const std::unique_ptr<GameObject>& go) { return go->m_Destroyed; }),
                    m_Objects.end());
}

namespace {
std::string ClassName(const std::type_info& type) {
    int status = 0;
    // The returned buffer comes from malloc, so it must be released with free, which accepts null.
    // If demangling fails the raw type name is used.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}
}  // namespace

// The name is passed as a callable, so the text is built only if the visitor asks for it.
template <class Visit>
void World::VisitStillness(Visit&& visit) const {
    if (!m_Later.empty() && !visit(0.f, [] { return std::string("Later"); })) return;
    // Components that Tick would merely put back on the list do not count.
    for (const Component* c : m_PendingStart)
        if (!c->m_Destroyed && c->m_Awoken && c->isActiveAndEnabled())
            if (!visit(0.f, [] { return std::string("Start"); })) return;
    for (const auto& phase : m_Systems)
        for (const auto& sys : phase)
            if (!visit(sys->StillFor(*this), [&] { return ClassName(typeid(*sys)); })) return;
    // A component with both steps is visited twice, so Stirring can name it twice.
    for (const auto* list : {&m_Updaters, &m_LateUpdaters})
        for (const Component* c : *list)
            if (!c->m_Destroyed && c->m_Started && c->isActiveAndEnabled())
                if (!visit(c->StillFor(), [&] { return ClassName(typeid(*c)); })) return;
}

// Answers of 2.5, 0.4 and infinity give 0.4. The first 0 ends the walk, as nothing can be lower.
float World::StillFor() const {
    float still = std::numeric_limits<float>::infinity();
    VisitStillness([&](float seconds, auto&&) {
        still = std::min(still, seconds > 0 ? seconds : 0.f);  // a NaN says nothing: it counts as 0
        return still > 0;
    });
    return still;
}

std::vector<std::string> World::Stirring() const {
    std::vector<std::string> out;
    VisitStillness([&](float seconds, auto&& name) {
        // Written as a negation so that NaN is listed too, matching StillFor, which counts it as
        // 0.
        if (!(seconds > 0)) out.push_back(name());
        return true;
    });
    return out;
}

// Whole frames only, so it may run past the time asked: 0.6 seconds in steps of 0.25 takes 3
// frames, or 0.75 seconds.
void World::RunFor(float seconds, float step) { RunFrames(static_cast<int>(FramesFor(seconds, step)), step); }

void World::RunFrames(int frames, float step) {
    for (int i = 0; i < frames; ++i) Tick(step);
}

}  // namespace engine
