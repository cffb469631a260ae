// One state of a state machine driving an owner of type T. Every hook does nothing unless overridden.
#pragma once
#include <string>
#include <typeinfo>

#include "frame/on_event.h"
#include "frame/type_name.h"

namespace GameFrame {

template <class T>
class FSMState {
public:
    virtual ~FSMState() = default;

    // The concrete state's class name, without its namespace.
    virtual std::string stateName() const { return ShortName(typeid(*this)); }
    virtual void Enter(T* /*entity*/) {}
    virtual void Execute(T* /*entity*/, float /*dt*/) {}
    virtual void Exit(T* /*entity*/) {}
    virtual void OnMsg(T* /*entity*/, int /*key*/, const EventParam& /*args*/) {}
};

}  // namespace GameFrame
