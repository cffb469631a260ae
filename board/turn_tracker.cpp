/*
 * Sums overlapping turns into one target; serial numbers let only the latest turn settle the final
 * angle.
 */
#include "board/turn_tracker.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/math.h"

engine::TweenPtr TurnTracker::Turn(engine::Component& host, float delta, float duration, std::function<void()> done) {
    engine::Transform* t = &host.transform();
    const float from = t->localRotation();
    // At rest the target starts from the actual angle; mid-turn it is kept, so a second 90 begun
    // at 30 heads for 180.
    if (!turning()) m_Target = from;
    m_Target += delta;
    const unsigned serial = ++m_Started;
    auto tween = engine::DOFloat(host, from, m_Target, duration, [t](float v) { t->SetLocalRotation(v); });
    // The tracker belongs to the host, which outlives the tween.
    tween->OnComplete([this, t, serial, done] {
        if (serial == m_Started) {
            m_Target = engine::WrapDeg(std::round(m_Target));
            t->SetLocalRotation(m_Target);
            m_Landed = serial;
        }
        if (done) done();
    });
    return tween;
}
