// Drives one owner through states: a current state (with the one before it remembered) and an
// optional global state that runs beside it, the global one first.
#pragma once
#include <memory>

#include "frame/enum_names.h"
#include "frame/log.h"
#include "toolbox/fsm_state.h"
#include "toolbox/fsm_state_factory.h"

namespace GameFrame {

template <class T>
class FSMStateMachine {
public:
    using StatePtr = std::shared_ptr<FSMState<T>>;
    using FactoryPtr = std::shared_ptr<FSMStateFactory<T>>;

    explicit FSMStateMachine(T* entity) : m_Entity(entity) {}
    virtual ~FSMStateMachine() = default;

    // New owner and factory; the states are dropped without Exit. The running flag stays.
    void ResetStateMachine(T* entity, FactoryPtr factory) {
        m_Entity = entity;
        m_StateFactory = std::move(factory);
        m_CurrentState.reset();
        m_PreviousState.reset();
        m_GlobalState.reset();
    }

    void SetCurrentState(StatePtr state) {
        if (state == m_CurrentState) {
            Log::i("Change To SameState!");
            return;
        }
        if (m_CurrentState) {
            m_CurrentState->Exit(m_Entity);
            m_PreviousState = m_CurrentState;
        }
        m_CurrentState = std::move(state);
        if (m_CurrentState) m_CurrentState->Enter(m_Entity);
        OnCurrentStateChange();
        OnPreviousStateChange();
    }

    // Setting the same global state again exits and re-enters it.
    void SetGlobalState(StatePtr state) {
        if (m_GlobalState) m_GlobalState->Exit(m_Entity);
        m_GlobalState = std::move(state);
        if (m_GlobalState) m_GlobalState->Enter(m_Entity);
        OnGlobalStateChange();
    }

    // The state left becomes the new previous state.
    void RevertToPreviousState() { SetCurrentState(m_PreviousState); }

    void UpdateState(float dt) {
        if (!m_IsRunning) return;
        // Held for the call: a state may replace itself while it executes.
        if (StatePtr global = m_GlobalState) global->Execute(m_Entity, dt);
        if (StatePtr current = m_CurrentState) current->Execute(m_Entity, dt);
    }

    template <class K>
    void SetCurrentStateByID(K key, bool forceCreate) {
        if (StatePtr state = GetStateFromFactory(key, forceCreate))
            SetCurrentState(std::move(state));
        else
            Log::w("Not Find State By ID:" + KeyText(key));
    }

    template <class K>
    void SetGlobalStateByID(K key, bool forceCreate) {
        if (StatePtr state = GetStateFromFactory(key, forceCreate)) SetGlobalState(std::move(state));
    }

    template <class K>
    StatePtr GetStateFromFactory(K key, bool forceCreate) {
        return m_StateFactory ? m_StateFactory->GetState(key, forceCreate) : nullptr;
    }

    // Nothing here forwards a message to the states; a machine that wants that overrides it.
    virtual void SendMsg(int /*key*/, const EventParam& /*args*/) {}
    template <class K>
    requires std::is_enum_v<K>
    void SendMsg(K key, const EventParam& args) { SendMsg(KeyToInt(key), args); }

    T* entity() const { return m_Entity; }
    const StatePtr& currentState() const { return m_CurrentState; }
    const StatePtr& previousState() const { return m_PreviousState; }
    const StatePtr& globalState() const { return m_GlobalState; }
    const FactoryPtr& stateFactory() const { return m_StateFactory; }
    void SetStateFactory(FactoryPtr factory) { m_StateFactory = std::move(factory); }
    bool isRunning() const { return m_IsRunning; }
    void SetIsRunning(bool running) { m_IsRunning = running; }

protected:
    virtual void OnGlobalStateChange() {}
    virtual void OnCurrentStateChange() {}
    virtual void OnPreviousStateChange() {}

private:
    T* m_Entity;
    StatePtr m_CurrentState;
    StatePtr m_PreviousState;
    StatePtr m_GlobalState;
    FactoryPtr m_StateFactory;
    bool m_IsRunning = true;
};

}  // namespace GameFrame
