// The turns of one object's local rotation (the board, or a hero's counter-turn). A turn started while
// another still runs carries on from where the object is towards the sum of both, so overlapping turns
// never lose a quarter; the last one lands exactly on a whole number of degrees.
#pragma once
#include <functional>

#include "engine/component.h"
#include "engine/tween.h"

class TurnTracker {
public:
    // Turns host's object by delta degrees over duration (quadratic ease-out); done runs when this turn
    // completes, whether or not a later one still runs. The tween dies with the host's object.
    engine::TweenPtr Turn(engine::Component& host, float delta, float duration, std::function<void()> done = {});
    bool turning() const { return m_Started != m_Landed; }

private:
    float m_Target = 0;
    unsigned m_Started = 0;
    unsigned m_Landed = 0;
};
