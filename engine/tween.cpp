/*
 * Animates the position, rotation, scale and colour of game objects, or a plain float, alone or
 * arranged in sequences. The DO functions build a tween and register it through Launch;
 * TweenSystem::Step then drives it by StepBy and AdvanceTo, which turn time into an eased fraction
 * for Apply. AdvanceTo returns true at the end and leaves the completion callback to its caller.
 * Adding a tween to a sequence sets m_Nested: the system then skips and drops it, and the sequence
 * advances it instead.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

namespace engine {

namespace {
// A tween of 0.5 s must end on the 30th step of 1/60 s.
constexpr double TIME_TOLERANCE = World::TIME_TOLERANCE;

// The end of a tween lands exactly on its target, not a rounding step away.
float Mix(float a, float b, float e) { return e == 1.f ? b : a + (b - a) * e; }
Vec3 Mix(Vec3 a, Vec3 b, float e) { return {Mix(a.x, b.x, e), Mix(a.y, b.y, e), Mix(a.z, b.z, e)}; }
Color Mix(Color a, Color b, float e) {
    return {Mix(a.r, b.r, e), Mix(a.g, b.g, e), Mix(a.b, b.b, e), Mix(a.a, b.a, e)};
}

// A std::exception thrown by the callback ends here as a log line, so the tweens after it still
// get their step.
void Invoke(const std::function<void()>& fn) {
    if (!fn) return;
    auto call = fn;  // the callback may replace itself
    try {
        call();
    } catch (const std::exception& ex) {
        Logger::Error(std::string("Tween callback failed: ") + ex.what());
    }
}
}  // namespace

// --- the tween ---------------------------------------------------------------------------------

Tween::Tween(GameObject* target, float duration)
    : m_Target(target), m_TargetKey(target), m_Duration(duration > 0 && std::isfinite(duration) ? duration : 0) {}

Tween& Tween::SetLoops(int n, LoopType /*type*/) {
    // A negative count is stored as -1, which means endless, and 0 becomes one pass.
    m_Loops = n < 0 ? -1 : (n == 0 ? 1 : n);
    return *this;
}

bool Tween::isActive() const { return !m_Killed && !m_Completed && m_Target; }

// Time since the delay ran out, over all loops: with a delay of 0.3 s, 0.5 s on the clock gives
// 0.2.
float Tween::elapsed() const { return static_cast<float>(std::max(0.0, m_Time - m_Delay)); }

// An endless tween counts as one pass, so a sequence holding it keeps a finite length. A delay of
// 0.2 s and three loops of 0.5 s give 1.7 s.
double Tween::span() const { return m_Delay + static_cast<double>(m_Duration) * (m_Loops < 0 ? 1 : m_Loops); }

namespace {
// The step of a stepped tween's clock that is shown; a float sum a hair below a step boundary counts as on it.
double ShownStep(double clock, float stepTime) { return std::floor(clock / stepTime + 1e-4); }
}  // namespace

// With a step time, m_Clock gathers the real time while m_Time only moves from one step boundary
// to the next. At a step of 0.25 s, a clock of 0.3 s shows 0.25 s, and nothing is applied again
// until the clock reaches 0.5 s.
bool Tween::StepBy(float dt) {
    if (m_StepTime <= 0) return AdvanceTo(m_Time + dt);
    m_Clock += dt;
    double shown = ShownStep(m_Clock, m_StepTime) * m_StepTime;
    if (m_Begun && shown <= m_Time) return false;
    return AdvanceTo(shown);
}

// Seconds until this tween next has something to show: 0 means it needs the next step, infinity
// that it is paused or over.
float Tween::StillFor() const {
    constexpr float NEVER = std::numeric_limits<float>::infinity();
    if (!isActive() || m_Paused) return NEVER;
    if (m_StepTime > 0) {
        // Its first step shows where it starts.
        if (!m_Begun && m_Clock + TIME_TOLERANCE >= m_Delay) return 0.f;
        // With a step of 0.25 s and the clock at 0.3 s the next boundary is 0.5 s, so 0.2 s stay
        // still. A delay that ends later than the boundary wins.
        double next = (ShownStep(m_Clock, m_StepTime) + 1) * m_StepTime;
        return static_cast<float>(std::max(next, static_cast<double>(m_Delay)) - m_Clock);
    }
    if (m_Time + TIME_TOLERANCE < m_Delay) return static_cast<float>(m_Delay - m_Time);
    return 0.f;
}

bool Tween::AdvanceTo(double t) {
    m_Time = t;
    if (!m_Target) return false;
    if (t + TIME_TOLERANCE < m_Delay) return false;
    // Begin reads the start values when the delay is over, so changes made to the object before
    // then count. m_Begun stays set, so a tween replayed by a looping sequence starts from the
    // same values again.
    if (!m_Begun) {
        m_Begun = true;
        Begin();
    }
    double run = std::max(0.0, t - m_Delay);
    // A tween without duration ends on its first advance, even when it is endless, which also
    // keeps the division below away from zero.
    if (m_Duration <= 0 || (m_Loops >= 0 && run + TIME_TOLERANCE >= static_cast<double>(m_Duration) * m_Loops)) {
        Apply(Evaluate(m_Ease, 1));
        return true;
    }
    // Position within the current pass: 0.75 s into two loops of 0.5 s leaves 0.25 s, which is
    // half of the second pass.
    double pos = std::fmod(run, static_cast<double>(m_Duration));
    Apply(Evaluate(m_Ease, static_cast<float>(pos / m_Duration)));
    return false;
}

void Tween::JumpToEnd() {
    if (!m_Target) return;
    // A tween killed during its delay has no start values yet, and Apply mixes from them.
    if (!m_Begun) {
        m_Begun = true;
        Begin();
    }
    Apply(Evaluate(m_Ease, 1));
}

void Tween::RunCompletion() { Invoke(m_OnComplete); }

void Tween::Kill(bool complete) {
    if (m_Killed || m_Completed) return;
    if (complete && m_Target) {
        // Set before the callback runs, so a Kill from inside the callback returns at once and
        // completion is not run twice.
        m_Completed = true;
        JumpToEnd();
        RunCompletion();
    }
    // Set last, because PlayTo stops once it sees m_Killed: set earlier, it would end a completing
    // sequence after the first item it plays.
    m_Killed = true;
}

// --- sequences ---------------------------------------------------------------------------------

void TweenSequence::Add(double at, const TweenPtr& tween) {
    if (!tween || tween.get() == this) return;
    if (tween->m_Nested) {
        Logger::Warn("Tween sequence: a tween can belong to one sequence only");
        return;
    }
    tween->m_Nested = true;
    Item item;
    item.at = std::max(0.0, at);
    item.tween = tween;
    m_Items.push_back(std::move(item));
    // The span, delay and loops included, is read once, here. A tween that ends before the others
    // leaves the length as it is.
    m_Duration = static_cast<float>(std::max<double>(m_Duration, item.at + tween->span()));
}

// Starts where the sequence ends so far and remembers that time for Join. After Append of 0.5 s
// and Join of 0.8 s, the next Append starts at 0.8 s.
TweenSequence& TweenSequence::Append(const TweenPtr& tween) {
    m_LastStart = m_Duration;
    Add(m_LastStart, tween);
    return *this;
}

TweenSequence& TweenSequence::Join(const TweenPtr& tween) {
    Add(m_LastStart, tween);
    return *this;
}

// Leaves m_LastStart alone, so a later Join still lines up with the last appended item.
TweenSequence& TweenSequence::Insert(float at, const TweenPtr& tween) {
    Add(at, tween);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    // A Join after an interval starts together with the pause, not after it.
    m_LastStart = m_Duration;
    if (seconds > 0) m_Duration += seconds;
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
    m_LastStart = m_Duration;
    Item item;
    item.at = m_Duration;
    item.callback = std::move(fn);
    m_Items.push_back(std::move(item));
    return *this;
}

// Brings each unfinished item that has started up to `pos`, in the order they were added rather
// than by start time. Returns false when the sequence was killed or lost its target on the way.
bool TweenSequence::PlayTo(double pos) {
    // Index walk: a callback may append to this sequence.
    for (size_t i = 0; i < m_Items.size(); ++i) {
        if (m_Items[i].done || pos + TIME_TOLERANCE < m_Items[i].at) continue;
        if (m_Items[i].callback) {
            // Marked before the call, so a callback that completes this very sequence is not run a
            // second time.
            m_Items[i].done = true;
            // A copy, since appending from the callback can reallocate m_Items.
            auto fn = m_Items[i].callback;
            Invoke(fn);
        } else {
            TweenPtr tw = m_Items[i].tween;
            if (tw->m_Killed) {
                m_Items[i].done = true;
            } else if (tw->AdvanceTo(std::max(0.0, pos - m_Items[i].at))) {
                m_Items[i].done = true;
                tw->RunCompletion();
            }
        }
        if (m_Killed || !m_Target) return false;
    }
    return true;
}

bool TweenSequence::AdvanceTo(double t) {
    if (t + TIME_TOLERANCE < m_Time) {
        // Rewound by an outer looping sequence: play again from the first loop.
        m_Loop = 0;
        for (auto& item : m_Items) item.done = false;
    }
    m_Time = t;
    if (!m_Target) return false;
    if (t + TIME_TOLERANCE < m_Delay) return false;
    m_Begun = true;
    double run = std::max(0.0, t - m_Delay);
    double len = m_Duration;
    if (len <= 0) return PlayTo(0);
    // A long frame may cross several loops; each one is played to its end before the next begins.
    for (int guard = 0; guard < 100000; ++guard) {
        // Three loops of 0.5 s at a run of 1.2 s: loops 0 and 1 are played to their ends, then
        // loop 2, which starts at 1.0 s, is played to 0.2 s.
        double loopStart = m_Loop * len;
        bool last = m_Loops >= 0 && m_Loop + 1 >= m_Loops;
        if (run + TIME_TOLERANCE < loopStart + len) {
            PlayTo(run - loopStart);
            return false;
        }
        if (!PlayTo(len)) return false;
        if (last) return true;
        ++m_Loop;
        for (auto& item : m_Items) item.done = false;
    }
    return false;
}

// Finishes the current loop only, running the callbacks still left in it; further loops are not
// played.
void TweenSequence::JumpToEnd() {
    m_Begun = true;
    PlayTo(m_Duration);
}

// --- the kinds of tween ------------------------------------------------------------------------

namespace {

class TransformTween : public Tween {
public:
    TransformTween(Transform& t, float duration) : Tween(&t.gameObject(), duration), m_Transform(&t) {}

protected:
    // Valid while the target lives; the base class checks that before Begin and Apply.
    Transform* m_Transform;
};

class MoveTween : public TransformTween {
public:
    MoveTween(Transform& t, Vec3 to, float duration, bool local)
        : TransformTween(t, duration), m_To(to), m_Local(local) {}

protected:
    void Begin() override { m_From = m_Local ? m_Transform->localPosition() : m_Transform->position(); }
    void Apply(float e) override {
        Vec3 p = Mix(m_From, m_To, e);
        if (m_Local)
            m_Transform->SetLocalPosition(p);
        else
            m_Transform->SetPosition(p);
    }

private:
    Vec3 m_From, m_To;
    bool m_Local;
};

class RotateByTween : public TransformTween {
public:
    RotateByTween(Transform& t, float delta, float duration) : TransformTween(t, duration), m_Delta(delta) {}

protected:
    void Begin() override { m_From = m_Transform->localRotation(); }
    // Angles are mixed as plain numbers, so a full turn is really made: from 30 by 360, the
    // halfway value is 210.
    void Apply(float e) override { m_Transform->SetLocalRotation(Mix(m_From, m_From + m_Delta, e)); }

private:
    float m_From = 0, m_Delta;
};

class ScaleTween : public TransformTween {
public:
    ScaleTween(Transform& t, float to, float duration) : TransformTween(t, duration), m_To(to) {}

protected:
    void Begin() override { m_From = m_Transform->localScale(); }
    // Each axis leaves from its own start, so an uneven scale evens out: (2, 1) towards 3 is (2.5,
    // 2) halfway.
    void Apply(float e) override { m_Transform->SetLocalScale(Vec2{Mix(m_From.x, m_To, e), Mix(m_From.y, m_To, e)}); }

private:
    Vec2 m_From;
    float m_To;
};

class ColorTween : public Tween {
public:
    ColorTween(SpriteRenderer& s, Color to, float duration)
        : Tween(s.gameObject(), duration), m_Renderer(&s), m_To(to) {}

protected:
    void Begin() override {
        if (m_Renderer) m_From = m_Renderer->color();
    }
    void Apply(float e) override {
        if (m_Renderer) m_Renderer->SetColor(Mix(m_From, m_To, e));
    }

private:
    // The renderer can go while its object lives on; the tween then changes nothing but still runs
    // its time and completes.
    Ref<SpriteRenderer> m_Renderer;
    Color m_From, m_To;
};

class FloatTween : public Tween {
public:
    FloatTween(Component& host, float from, float to, float duration, std::function<void(float)> set)
        : Tween(host.gameObject(), duration), m_Host(&host), m_From(from), m_To(to), m_Set(std::move(set)) {}

protected:
    void Apply(float e) override {
        if (m_Host && m_Set) m_Set(Mix(m_From, m_To, e));
    }

private:
    Ref<Component> m_Host;
    float m_From, m_To;
    std::function<void(float)> m_Set;
};

// Registers the tween at once, even one meant for a sequence; the system passes over it as soon as
// it is nested.
template <class T>
std::shared_ptr<T> Launch(std::shared_ptr<T> tween) {
    GameObject* go = tween->target();
    if (go)
        go->world().System<TweenSystem>().Add(tween);
    else
        tween->Kill();  // nothing to animate: a dead tween, so callers need not check
    return tween;
}

}  // namespace

TweenPtr DOMove(Transform& t, Vec3 worldTarget, float duration) {
    return Launch(std::make_shared<MoveTween>(t, worldTarget, duration, false));
}
TweenPtr DOLocalMove(Transform& t, Vec3 localTarget, float duration) {
    return Launch(std::make_shared<MoveTween>(t, localTarget, duration, true));
}
TweenPtr DORotateBy(Transform& t, float deltaDeg, float duration) {
    return Launch(std::make_shared<RotateByTween>(t, deltaDeg, duration));
}
TweenPtr DOScale(Transform& t, float target, float duration) {
    return Launch(std::make_shared<ScaleTween>(t, target, duration));
}
TweenPtr DOColor(SpriteRenderer& s, Color target, float duration) {
    return Launch(std::make_shared<ColorTween>(s, target, duration));
}
TweenPtr DOFloat(Component& host, float from, float to, float duration, std::function<void(float)> set) {
    return Launch(std::make_shared<FloatTween>(host, from, to, duration, std::move(set)));
}
// The sequence lives and dies with this target, whatever objects its tweens animate.
SequencePtr Sequence(GameObject& target) { return Launch(std::make_shared<TweenSequence>(&target)); }
SequencePtr Sequence(Component& target) { return Launch(std::make_shared<TweenSequence>(target.gameObject())); }

int KillTweensOf(GameObject& go) {
    auto* sys = go.world().FindSystem<TweenSystem>();
    return sys ? sys->KillTweensOf(go) : 0;
}

// --- the stepper -------------------------------------------------------------------------------

void TweenSystem::Add(const TweenPtr& tween) {
    if (!tween) return;
    (m_Stepping ? m_Pending : m_Tweens).push_back(tween);
}

int TweenSystem::KillTweensOf(GameObject& go) {
    int n = 0;
    for (auto* list : {&m_Tweens, &m_Pending})
        for (auto& tw : *list)
            if (tw->m_TargetKey == &go && !tw->m_Killed && !tw->m_Completed) {
                // Stops the tween where it is: no jump to the end and no completion callback.
                tw->m_Killed = true;
                ++n;
            }
    return n;
}

int TweenSystem::count() const {
    int n = 0;
    for (auto* list : {&m_Tweens, &m_Pending})
        for (auto& tw : *list)
            if (!tw->m_Nested && tw->isActive()) ++n;
    return n;
}

float TweenSystem::StillFor(const World& /*world*/) const {
    if (!m_Pending.empty()) return 0.f;
    float still = std::numeric_limits<float>::infinity();
    for (const auto& tw : m_Tweens)
        if (!tw->m_Nested && tw->m_Target) still = std::min(still, tw->StillFor());
    return still;
}

void TweenSystem::Step(World& /*world*/, float dt) {
    // While this is set, Add puts tweens started by callbacks into m_Pending, so m_Tweens does not
    // change under the loop. They get their first step in the next call.
    m_Stepping = true;
    // Creation order is start order, so completions of one frame run in the order the tweens began.
    for (size_t i = 0; i < m_Tweens.size(); ++i) {
        TweenPtr tw = m_Tweens[i];  // a callback may drop the last other owner
        if (tw->m_Nested || tw->m_Killed || tw->m_Completed) continue;
        if (!tw->m_Target) {
            tw->m_Killed = true;
            continue;
        }
        if (tw->m_Paused) continue;
        // Applying a value can run a caller's function that kills the tween or removes its target,
        // so both are checked again before it counts as completed.
        if (tw->StepBy(dt) && !tw->m_Killed && tw->m_Target) {
            tw->m_Completed = true;
            tw->RunCompletion();
        }
    }
    m_Stepping = false;
    // Nested tweens leave the list here, and their sequence keeps them alive from then on.
    std::erase_if(m_Tweens, [](const TweenPtr& tw) { return tw->m_Nested || !tw->isActive(); });
    for (auto& tw : m_Pending) m_Tweens.push_back(tw);
    m_Pending.clear();
}

}  // namespace engine
