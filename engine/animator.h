// Animation state machines. An AnimatorController is shared data (states with their clips, transitions
// driven by bool parameters, a default state), registered as an asset under "Anim/..."; an Animator
// component plays one on its object. Clips have no curves here: the backend draws the state by name, and
// the game only needs the timing. When a clip that does not loop reaches its end, every component of the
// object hears OnAnimationEnd(clipName), once per time the state is entered.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {

struct AnimationClip {
    std::string name;
    float duration = 1;
    bool loop = false;
};

class AnimatorController {
public:
    struct State {
        std::string name;
        AnimationClip clip;
    };
    // Taken when the bool parameter equals value while in state `from` (an empty `from` means any state
    // other than `to`). Transitions are tried in the order they were added.
    struct Transition {
        std::string from, to, parameter;
        bool value = true;
    };

    AnimatorController& AddState(std::string name, AnimationClip clip);
    AnimatorController& AddTransition(std::string from, std::string to, std::string parameter, bool value = true);
    // The first state added is the default until another is named.
    AnimatorController& SetDefaultState(std::string name);

    const State* FindState(const std::string& name) const;
    const std::vector<State>& states() const { return m_States; }
    const std::vector<Transition>& transitions() const { return m_Transitions; }
    const std::string& defaultState() const { return m_DefaultState; }

private:
    std::vector<State> m_States;
    std::vector<Transition> m_Transitions;
    std::string m_DefaultState;
};

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

    // Starts the controller's default state with every parameter false.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // By asset path; an unknown path logs a warning and keeps the present controller.
    bool SetController(const std::string& assetPath);
    const std::shared_ptr<const AnimatorController>& controller() const { return m_Controller; }

    void SetBool(const std::string& name, bool value) { m_Bools[name] = value; }
    bool GetBool(const std::string& name) const;
    // Jumps to a state at once, from its beginning. An unknown state logs a warning and changes nothing.
    void Play(const std::string& state);
    const std::string& currentState() const { return m_State; }
    // Seconds spent in the current state.
    float stateTime() const { return m_StateTime; }

    // Takes transitions whose parameter matches, then advances the clip by dt.
    void Advance(float dt);
    void Update() override;
    // Still until a transition's parameter matches or a clip that does not loop reaches its end: what is
    // drawn is the state's name, not the time in it.
    float StillFor() const override;

private:
    void Enter(const std::string& state);
    // The transition the next step takes, or null.
    const AnimatorController::Transition* DueTransition() const;
    void NotifyEnd(const std::string& clip);

    std::shared_ptr<const AnimatorController> m_Controller;
    std::map<std::string, bool> m_Bools;
    std::string m_State;
    float m_StateTime = 0;
    bool m_EndSent = false;
};

}  // namespace engine
