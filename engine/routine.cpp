/*
 * Hosts coroutines on components and resumes them frame by frame. Start stores a run in an entry
 * and takes its first step; each wait then records in that run which coroutine is suspended and
 * what it waits for. Step goes through the entries once a frame, resumes the ones that are ready
 * and ends those whose host is gone or inactive. Ending has two stages: Finish destroys the
 * coroutine frame and marks the entry dead, and Sweep removes dead entries once no walk in Step is
 * using the list.
 */
#include "engine/routine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {

// --- the coroutine type ----------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        Reset();
        m_Handle = o.m_Handle;
        o.m_Handle = nullptr;
    }
    return *this;
}

void Routine::Reset() {
    if (m_Handle) {
        Handle h = m_Handle;
        // Cleared before destroy, because destructors in the frame may reach this object again and
        // must find it empty.
        m_Handle = nullptr;
        h.destroy();
    }
}

void Routine::WaitAwaiter::await_suspend(Handle h) {
    detail::RoutineRun* run = h.promise().run;
    if (!run) return;
    // The innermost coroutine registers itself, so the next resume goes straight to it and not to
    // the root.
    run->leaf = h;
    run->wait = kind;
    run->afterFrame = run->world ? run->world->frameCount() : 0;
    // Counted from game time at the wait: 0.5 seconds begun at time 2.0 ends at 2.5.
    run->until = (run->world ? run->world->time() : 0) + seconds;
    run->condition = std::move(condition);
}

Routine::NestedAwaiter Routine::promise_type::await_transform(Routine&& nested) {
    NestedAwaiter a;
    a.child = nested.handle();
    // The awaiter lives in the parent's frame, so destroying the root also destroys the children
    // it is waiting on.
    a.owner = std::make_unique<Routine>(std::move(nested));
    return a;
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) {
    // Sharing the parent's run lets a wait at any depth reach the same entry.
    child.promise().run = parent.promise().run;
    child.promise().continuation = parent;
    // The child's first step runs now; it hands control back to the parent when it ends.
    return child;
}

void Routine::NestedAwaiter::await_resume() {
    // An error in the child surfaces at the parent's co_await, where the parent may catch it.
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A nested routine passes control straight to its parent; a root has none, so control returns
    // to whoever called resume.
    if (h.promise().continuation) return h.promise().continuation;
    return std::noop_coroutine();
}

// --- handles ---------------------------------------------------------------------------------

bool RoutineHandle::running() const {
    return m_Status && !m_Status->done && m_Status->host && m_Status->host->isActiveAndEnabled();
}

void RoutineHandle::Stop() {
    if (m_Status && !m_Status->done && m_Status->system) m_Status->system->Stop(m_Status.get());
}

RoutineHandle StartRoutine(Component* host, Routine routine) {
    if (!host || !host->IsAlive() || !host->gameObject()) {
        Logger::Warn("StartRoutine: the host component is missing or destroyed, the routine does not run");
        return {};
    }
    return host->world().System<RoutineSystem>().Start(*host, std::move(routine));
}

void StopAllRoutines(Component* host) {
    if (!host || !host->gameObject()) return;
    if (auto* sys = host->world().FindSystem<RoutineSystem>()) sys->StopAll(*host);
}

// --- the stepper -----------------------------------------------------------------------------

RoutineSystem::~RoutineSystem() {
    for (auto& e : m_Entries) {
        e->status->done = true;
        // Handles outlive the system; with this cleared, their Stop does nothing.
        e->status->system = nullptr;
    }
    // Frames may run destructors that reach back here; take them out first.
    auto entries = std::move(m_Entries);
    m_Entries.clear();
    entries.clear();
}

RoutineHandle RoutineSystem::Start(Component& host, Routine routine) {
    if (!host.isActiveAndEnabled()) {
        Logger::Warn("StartRoutine: the host component is inactive, the routine does not run");
        return {};
    }
    if (!routine.valid() || routine.done()) return {};
    auto e = std::make_unique<Entry>();
    e->status = std::make_shared<detail::RoutineStatus>();
    e->status->host = Ref<Component>(&host);
    e->status->system = this;
    e->host = Ref<Component>(&host);
    e->hostKey = &host;
    e->root = std::move(routine);
    e->run.world = &host.world();
    e->run.leaf = e->root.handle();
    // The promise keeps a pointer into the entry. Entries are held by unique_ptr, so that address
    // stays put when the vector grows.
    e->root.handle().promise().run = &e->run;
    Entry& ref = *e;
    m_Entries.push_back(std::move(e));
    // Taken before the first step, since a routine that ends there leaves a dead entry that a
    // sweep may free.
    RoutineHandle handle(ref.status);
    Resume(ref);
    return handle;
}

void RoutineSystem::Resume(Entry& e) {
    e.resuming = true;
    // The old wait is cleared before resuming, because the next co_await writes its own into the
    // same fields during the call.
    e.run.wait = detail::WaitKind::None;
    e.run.condition = nullptr;
    std::coroutine_handle<> leaf = e.run.leaf;
    leaf.resume();
    e.resuming = false;
    if (e.root.done()) {
        // Only an error that left the root is reported here; one that a parent caught from its
        // child is not.
        if (auto err = e.root.handle().promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                Logger::Error(std::string("Routine failed: ") + ex.what());
            } catch (...) {
                Logger::Error("Routine failed with an unknown exception");
            }
        }
        Finish(e);
    } else if (e.stopRequested) {
        Finish(e);
    }
}

void RoutineSystem::Finish(Entry& e) {
    if (e.dead) return;
    if (e.resuming) {
        // Stopped from inside its own step: the frame is destroyed once the step returns.
        e.stopRequested = true;
        return;
    }
    // The entry is marked dead and its frame moved out before the frame is destroyed, so a
    // destructor that stops this routine again returns early. Destruction comes last and e is not
    // touched after it, as such code may also sweep the entry away.
    e.dead = true;
    e.status->done = true;
    e.status->system = nullptr;
    Routine frame = std::move(e.root);
    frame.Reset();
}

void RoutineSystem::StopAll(Component& host) {
    // Index walk: destroying a frame may run code that starts routines.
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i]->hostKey == &host && !m_Entries[i]->dead) Finish(*m_Entries[i]);
    // During Step the entries must stay in place, so the sweep waits until its walk ends.
    if (!m_Stepping) Sweep();
}

void RoutineSystem::Stop(const detail::RoutineStatus* status) {
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i]->status.get() == status) {
            Finish(*m_Entries[i]);
            break;
        }
    if (!m_Stepping) Sweep();
}

int RoutineSystem::count() const {
    return static_cast<int>(std::count_if(m_Entries.begin(), m_Entries.end(), [](auto& e) { return !e->dead; }));
}

bool RoutineSystem::Ready(const Entry& e, World& world) {
    // Holds for every kind of wait: one begun in frame 7 resumes in frame 8 at the earliest, even
    // WaitSeconds of 0.
    if (world.frameCount() <= e.run.afterFrame) return false;
    switch (e.run.wait) {
        case detail::WaitKind::None:
        case detail::WaitKind::Frame:
            return true;
        case detail::WaitKind::Seconds:
            return world.time() + World::TIME_TOLERANCE >= e.run.until;
        case detail::WaitKind::Until:
            return !e.run.condition || e.run.condition();
    }
    return true;
}

float RoutineSystem::StillFor(const World& world) const {
    // Infinity stands when no live routine is waiting. At time 3.0, waits ending at 5.0 and 3.5
    // give 0.5; one already due gives 0.
    double still = std::numeric_limits<double>::infinity();
    for (const auto& e : m_Entries) {
        if (e->dead || !e->host || !e->host->isActiveAndEnabled()) continue;
        if (e->run.wait != detail::WaitKind::Seconds) return 0.f;
        still = std::min(still, e->run.until - world.time());
    }
    return still > 0 ? static_cast<float>(still) : 0.f;
}

void RoutineSystem::Step(World& world, float /*dt*/) {
    m_Stepping = true;
    // Routines started during this walk are appended and seen by it, but their waits began this frame.
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        Entry& e = *m_Entries[i];
        if (e.dead) continue;
        if (!e.host || !e.host->isActiveAndEnabled()) {
            // The frame is destroyed without another resume, so a host that is enabled again later
            // does not continue the routine.
            Finish(e);
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(e, world);
        } catch (const std::exception& ex) {
            Logger::Error(std::string("Routine failed: ") + ex.what());
            Finish(e);
            continue;
        }
        if (ready) Resume(e);
    }
    m_Stepping = false;
    Sweep();
}

void RoutineSystem::Sweep() {
    auto it = std::stable_partition(m_Entries.begin(), m_Entries.end(), [](auto& e) { return !e->dead; });
    // Dead entries move to a local list that is freed on return, after m_Entries has been
    // shortened, so destructors run against a consistent list.
    std::vector<std::unique_ptr<Entry>> gone(std::make_move_iterator(it), std::make_move_iterator(m_Entries.end()));
    m_Entries.erase(it, m_Entries.end());
}

}  // namespace engine
