// The touch-gesture recognizer: reports a touch starting, a touch ending and swipes. A touch is a finger
// or a drag with the left mouse button. A swipe is reported each time the touch has moved a further
// threshold distance (a fraction of the screen's shorter side) since the last report, classified by its
// angle into eight sectors of 45 degrees; a touch released before any swipe reports one swipe of None.
// Callbacks run in the frame's input step.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/world.h"

namespace engine {

enum class SwipeDirection { None, Left, Right, Up, Down, UpLeft, UpRight, DownLeft, DownRight, Other };

// "none", "left", "right", "up", "down", "up-left", "up-right", "down-left", "down-right", "other".
const char* SwipeDirectionName(SwipeDirection dir);
std::optional<SwipeDirection> SwipeDirectionFromName(std::string_view name);

// What a callback hears about the touch.
struct Gesture {
    int fingerId = 0;    // -1 for the mouse
    Vec2 startPosition;  // screen pixels, origin top left
    Vec2 position;
    // For swipes: the movement since the previous report (or the start) that this report classifies.
    Vec2 delta;
    SwipeDirection direction = SwipeDirection::None;
    // Swipes reported so far in this touch, this one included.
    int swipeCount = 0;
    // Where the report falls among the frame's input events: the index in InputState::frameEvents() of
    // the event it came from (for a scripted gesture, of the place held when it was injected), so that
    // a swipe and a key of one frame can be taken in the order they came; -1 when unknown.
    int inputIndex = -1;
};

using GestureHandler = std::function<void(const Gesture&)>;

// A handle on one subscription; copies share it. Not owning: the subscription lasts until Unsubscribe
// (or, for the component-bound form, until the component is destroyed). ScopedSubscription owns one.
class Subscription {
public:
    Subscription() = default;
    void Unsubscribe();
    bool active() const;

private:
    friend class GestureRecognizer;
    struct Entry {
        GestureHandler handler;
        Ref<Component> owner;
        bool bound = false;
        bool active = true;
    };
    explicit Subscription(std::shared_ptr<Entry> e) : m_Entry(std::move(e)) {}
    std::shared_ptr<Entry> m_Entry;
};

class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Subscription s) : m_Sub(std::move(s)) {}
    ScopedSubscription(ScopedSubscription&& o) noexcept : m_Sub(std::move(o.m_Sub)) { o.m_Sub = {}; }
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept;
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;
    ~ScopedSubscription() { m_Sub.Unsubscribe(); }
    void Unsubscribe() { m_Sub.Unsubscribe(); }
    bool active() const { return m_Sub.active(); }

private:
    Subscription m_Sub;
};

// The current world's recognizer, stepped in the input phase after the input state.
class GestureRecognizer : public FrameSystem {
public:
    static constexpr FramePhase PHASE = FramePhase::Input;
    // The swipe distance as a fraction of the screen's shorter side.
    static constexpr float SWIPE_FRACTION = 0.06f;

    void Step(World& world, float dt) override;
    // Still while no touch is followed and no scripted gesture waits.
    float StillFor(const World& world) const override;

    Subscription Add(int kind, GestureHandler handler, Component* owner);
    // Pixels a touch must travel for a swipe report; 0 means derive it from the screen size.
    void SetThreshold(float pixels) { m_ThresholdOverride = pixels; }
    float threshold() const;

    // Scripted touches, delivered in the next frame's input step.
    void InjectSwipe(SwipeDirection dir, int count, Vec2 at);
    void InjectTouchStart(Vec2 at);
    void InjectTouchEnd(Vec2 at);

    static SwipeDirection Classify(Vec2 delta);

    enum Kind { TOUCH_START, TOUCH_END, SWIPE, KIND_COUNT };
    // The finger id of scripted touches.
    static constexpr int INJECTED_FINGER = -2;

private:
    struct Tracked {
        int fingerId = 0;
        Vec2 start;
        Vec2 anchor;  // where the next swipe distance is measured from
        Vec2 last;
        int swipes = 0;
    };
    struct Injected {
        int kind;
        Gesture gesture;
        // The place held among the queued input events (InputState::QueueMark).
        int mark = 0;
    };
    // Holds a place in the input queue for the gestures injected next.
    int HoldPlace();
    void Emit(int kind, const Gesture& g);
    void Begin(int fingerId, Vec2 pos);
    void Move(Vec2 pos);
    void End(Vec2 pos);
    // The touch went away without a lift: no swipe is read from where it ended.
    void Cancel();

    std::vector<std::shared_ptr<Subscription::Entry>> m_Subs[KIND_COUNT];
    std::optional<Tracked> m_Touch;
    std::vector<Injected> m_Injected;
    int m_Mark = 0;
    int m_LastMark = 0;
    int m_EventIndex = -1;  // the frame event being followed
    float m_ThresholdOverride = 0;
    Vec2 m_Mouse;  // the pointer as last seen, where a left-button drag starts
};

// Static access to the current world's recognizer.
class Gestures {
public:
    static Subscription OnTouchStart(GestureHandler fn);
    static Subscription OnTouchEnd(GestureHandler fn);
    static Subscription OnSwipe(GestureHandler fn);
    // Bound to a component: never called once it is destroyed, and dropped then.
    static Subscription OnTouchStart(Component* owner, GestureHandler fn);
    static Subscription OnTouchEnd(Component* owner, GestureHandler fn);
    static Subscription OnSwipe(Component* owner, GestureHandler fn);

    // One scripted touch in the next frame: touch start, `count` swipe reports of `dir`, touch end.
    static void InjectSwipe(SwipeDirection dir, int count = 1);
    static void SetThreshold(float pixels);
    static float threshold();
    static SwipeDirection Classify(Vec2 delta) { return GestureRecognizer::Classify(delta); }

private:
    static GestureRecognizer& Recognizer();
};

}  // namespace engine
