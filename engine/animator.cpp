/*
 * Builds the state tables of animations and steps one object at a time through them. A step takes
 * at most one transition, adds the time, and reports the end of a clip that does not loop to the
 * object's components. StillFor and Advance share DueTransition, so the forecast of the next
 * change and the step itself agree. Starting a state goes through Enter, which resets its time and
 * its end flag together.
 */
#include "engine/animator.h"

#include <algorithm>
#include <limits>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace engine {

AnimatorController& AnimatorController::AddState(std::string name, AnimationClip clip) {
    // Copied here because the next line moves the name away.
    if (m_DefaultState.empty()) m_DefaultState = name;
    m_States.push_back({std::move(name), std::move(clip)});
    return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string to, std::string parameter,
                                                      bool value) {
    m_Transitions.push_back({std::move(from), std::move(to), std::move(parameter), value});
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
    m_DefaultState = std::move(name);
    return *this;
}

const AnimatorController::State* AnimatorController::FindState(const std::string& name) const {
    for (auto& s : m_States)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_Controller = std::move(controller);
    // Cleared even for a null controller, so no parameter or state of the old one lingers.
    m_Bools.clear();
    m_State.clear();
    if (m_Controller) Enter(m_Controller->defaultState());
}

bool Animator::SetController(const std::string& assetPath) {
    auto c = Resources::LoadAsset<AnimatorController>(assetPath);
    if (!c) {
        Logger::Warn("Animator: no animator controller at " + assetPath);
        return false;
    }
    SetController(std::shared_ptr<const AnimatorController>(std::move(c)));
    return true;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = m_Bools.find(name);
    return it != m_Bools.end() && it->second;
}

void Animator::Play(const std::string& state) {
    if (!m_Controller || !m_Controller->FindState(state)) {
        Logger::Warn("Animator: no state " + state + (gameObject() ? " on " + gameObject()->name() : ""));
        return;
    }
    Enter(state);
}

void Animator::Enter(const std::string& state) {
    m_State = state;
    m_StateTime = 0;
    m_EndSent = false;
}

void Animator::Update() { Advance(world().deltaTime()); }

const AnimatorController::Transition* Animator::DueTransition() const {
    for (auto& t : m_Controller->transitions()) {
        // With an empty `from`, the target itself is left out: otherwise a parameter that stays
        // true would enter the state anew at each step and its time would never grow.
        bool fromMatches = t.from.empty() ? t.to != m_State : t.from == m_State;
        // A parameter never set reads as false, so a transition waiting for false is due at once.
        // One whose target does not exist is passed over.
        if (fromMatches && GetBool(t.parameter) == t.value && m_Controller->FindState(t.to)) return &t;
    }
    return nullptr;
}

float Animator::StillFor() const {
    constexpr float NEVER = std::numeric_limits<float>::infinity();
    if (!m_Controller) return NEVER;
    if (DueTransition()) return 0.f;
    const auto* state = m_Controller->FindState(m_State);
    if (!state || state->clip.loop || m_EndSent) return NEVER;
    // Uses the same tolerance as Advance: a clip of 0.5 s that is 0.2 s in gives 0.29999.
    return std::max(0.f, state->clip.duration - 1e-5f - m_StateTime);
}

void Animator::Advance(float dt) {
    if (!m_Controller) return;
    if (const auto* t = DueTransition()) Enter(t->to);
    const auto* state = m_Controller->FindState(m_State);
    if (!state) return;
    m_StateTime += dt;
    if (!state->clip.loop && !m_EndSent && m_StateTime >= state->clip.duration - 1e-5f) {
        // Set before the listeners run: one that calls Play clears the flag for its new state, and
        // setting it afterwards would swallow that state's end.
        m_EndSent = true;
        NotifyEnd(state->clip.name);
    }
}

void Animator::NotifyEnd(const std::string& clip) {
    GameObject* go = gameObject();
    if (!go) return;
    Ref<GameObject> alive(go);
    // Copy: a listener may add or destroy components.
    std::vector<Ref<Component>> listeners;
    for (auto& c : go->components()) listeners.emplace_back(c.get());
    for (auto& c : listeners) {
        if (!alive) return;
        if (c) c->OnAnimationEnd(clip);
    }
}

}  // namespace engine
