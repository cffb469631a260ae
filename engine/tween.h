// Tweens: timed changes of a transform, a sprite colour or any float, stepped once a frame in the tween
// phase. A tween plays at once; its start value is taken when it first steps (after its delay), so two
// tweens queued on one object in one frame chain naturally. The default easing is OutQuad.
//
// A tween is bound to its target object: when the object is destroyed the tween dies without completing.
// Completions of one frame run in the order the tweens were started; a tween started from a completion
// callback steps from the next frame on. Leftover time of a finished loop or sequence step is carried into
// the next one, so long frames never stretch a sequence. Kill() is safe from inside any callback.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/easing.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/world.h"

namespace engine {

class SpriteRenderer;
class TweenSequence;

enum class LoopType { Restart };

class Tween {
public:
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease) {
        m_Ease = ease;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        m_OnComplete = std::move(fn);
        return *this;
    }
    Tween& SetDelay(float seconds) {
        m_Delay = seconds > 0 ? seconds : 0;
        return *this;
    }
    // n plays in all; -1 loops for ever (such a tween never completes on its own).
    Tween& SetLoops(int n, LoopType type = LoopType::Restart);
    // Shows the tween only at whole multiples of `seconds` of its own clock, so that a slow ambient
    // change (a lamp's glow) is drawn a few times a second instead of every frame, and the frames between
    // change nothing. 0, the default, shows it every frame. For a tween the system steps (a sequence's
    // own tweens follow the sequence).
    Tween& SetStepTime(float seconds) {
        m_StepTime = seconds > 0 ? seconds : 0;
        return *this;
    }

    void Pause() { m_Paused = true; }
    void Play() { m_Paused = false; }
    // Stops the tween for good. With complete, it first jumps to its end and runs its completion.
    void Kill(bool complete = false);

    // Neither finished nor killed, and its target still alive.
    bool isActive() const;
    bool isPlaying() const { return isActive() && !m_Paused; }
    // Seconds played since the delay ran out, loops included.
    float elapsed() const;
    float duration() const { return m_Duration; }
    float delay() const { return m_Delay; }
    int loops() const { return m_Loops; }
    Ease ease() const { return m_Ease; }
    float stepTime() const { return m_StepTime; }
    bool isComplete() const { return m_Completed; }
    // Seconds of game time before the tween shows anything new: 0 while it changes every frame,
    // INFINITY once it is paused or over.
    float StillFor() const;
    GameObject* target() const { return m_Target.get(); }

protected:
    Tween(GameObject* target, float duration);
    // Captures start values; called once, when the tween first plays.
    virtual void Begin() {}
    // Shows the tween at eased progress e of one loop.
    virtual void Apply(float e) = 0;
    // Moves the tween's clock to local time t (delay included). True once its last loop has ended.
    virtual bool AdvanceTo(double t);
    // Shows the end of the current loop (for Kill(true) of an endless tween).
    virtual void JumpToEnd();
    // Delay plus every loop; endless tweens count one loop.
    double span() const;
    void RunCompletion();

    Ref<GameObject> m_Target;
    // The target's address, to find its tweens while it is being destroyed (the Ref already reads null).
    const GameObject* m_TargetKey;
    float m_Duration;
    float m_Delay = 0;
    float m_StepTime = 0;
    // The time played, of a tween shown in steps (m_Time is the step shown).
    double m_Clock = 0;
    int m_Loops = 1;
    Ease m_Ease = Ease::OutQuad;
    std::function<void()> m_OnComplete;
    double m_Time = 0;
    bool m_Begun = false;
    bool m_Paused = false;
    bool m_Killed = false;
    bool m_Completed = false;
    // Owned by a sequence, which steps it; the tween system lets go of it.
    bool m_Nested = false;

private:
    friend class TweenSystem;
    friend class TweenSequence;
    // One frame of play for a tween the system steps. True when it finished now.
    bool StepBy(float dt);
};

using TweenPtr = std::shared_ptr<Tween>;

// A timeline of tweens, intervals and callbacks. Append puts an item after everything so far, Join starts
// it together with the item appended last, Insert places it at a time. With loops, every play restarts
// from the beginning: each tween starts again from the value it captured on the first play.
class TweenSequence : public Tween {
public:
    explicit TweenSequence(GameObject* target) : Tween(target, 0) { m_Ease = Ease::Linear; }

    TweenSequence& Append(const TweenPtr& tween);
    TweenSequence& Join(const TweenPtr& tween);
    TweenSequence& Insert(float at, const TweenPtr& tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> fn);
    TweenSequence& SetLoops(int n, LoopType type = LoopType::Restart) {
        Tween::SetLoops(n, type);
        return *this;
    }
    TweenSequence& OnComplete(std::function<void()> fn) {
        Tween::OnComplete(std::move(fn));
        return *this;
    }

protected:
    void Apply(float) override {}
    bool AdvanceTo(double t) override;
    void JumpToEnd() override;

private:
    struct Item {
        double at = 0;
        TweenPtr tween;
        std::function<void()> callback;
        bool done = false;
    };
    void Add(double at, const TweenPtr& tween);
    // Shows every item at position pos of the current loop; false if the sequence was killed meanwhile.
    bool PlayTo(double pos);
    std::vector<Item> m_Items;
    double m_LastStart = 0;
    int m_Loop = 0;
};

using SequencePtr = std::shared_ptr<TweenSequence>;

// Moves a transform's world position (DOMove) or local position (DOLocalMove) to a target.
TweenPtr DOMove(Transform& t, Vec3 worldTarget, float duration);
TweenPtr DOLocalMove(Transform& t, Vec3 localTarget, float duration);
// Turns the local z rotation by deltaDeg degrees from where it is when the tween starts.
TweenPtr DORotateBy(Transform& t, float deltaDeg, float duration);
// Scales uniformly to target.
TweenPtr DOScale(Transform& t, float target, float duration);
TweenPtr DOColor(SpriteRenderer& s, Color target, float duration);
// Any float: set is called with the eased value between from and to; bound to host's object.
TweenPtr DOFloat(Component& host, float from, float to, float duration, std::function<void(float)> set);
SequencePtr Sequence(GameObject& target);
SequencePtr Sequence(Component& target);
// Kills (without completing) every tween bound to the object; returns how many.
int KillTweensOf(GameObject& go);

// The per-world stepper of tweens.
class TweenSystem : public FrameSystem {
public:
    static constexpr FramePhase PHASE = FramePhase::Tweens;

    void Add(const TweenPtr& tween);
    int KillTweensOf(GameObject& go);
    // Tweens still playing or waiting (nested ones count with their sequence).
    int count() const;

    void Step(World& world, float dt) override;
    void OnObjectDestroyed(GameObject& go) override { KillTweensOf(go); }
    // The least of its tweens' StillFor.
    float StillFor(const World& world) const override;

private:
    std::vector<TweenPtr> m_Tweens;
    std::vector<TweenPtr> m_Pending;
    bool m_Stepping = false;
};

}  // namespace engine
