/*
 * Turns a frame's input events into touch-start, swipe and touch-end reports and calls the
 * subscribed handlers. Step drives it: events go through Begin, Move, End or Cancel, which follow
 * one touch at a time in m_Touch and report through Emit. Scripted gestures skip that tracking;
 * they wait in m_Injected and go straight to Emit when Step reaches their mark among the events.
 * Subscription handles share their entry with the recognizer's list, so unsubscribing only clears
 * a flag and Emit removes the entry later. The static Gestures calls forward to the current
 * world's recognizer.
 */
#include "engine/gestures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input.h"
#include "engine/screen.h"

namespace engine {

namespace {
// Indexed by the enum's value and cast back from the index when parsing, so the order and count
// must match SwipeDirection.
constexpr const char* NAMES[] = {"none",    "left",     "right",     "up",         "down",
                                 "up-left", "up-right", "down-left", "down-right", "other"};

// A unit step in screen pixels (y grows downwards) for each direction.
Vec2 DirectionVector(SwipeDirection dir) {
    // One over the square root of two: a diagonal step then has length 1, and a scripted diagonal
    // swipe covers the same distance as a straight one.
    constexpr float D = 0.70710678f;
    switch (dir) {
        case SwipeDirection::Left:
            return {-1, 0};
        case SwipeDirection::Right:
            return {1, 0};
        case SwipeDirection::Up:
            return {0, -1};
        case SwipeDirection::Down:
            return {0, 1};
        case SwipeDirection::UpLeft:
            return {-D, -D};
        case SwipeDirection::UpRight:
            return {D, -D};
        case SwipeDirection::DownLeft:
            return {-D, D};
        case SwipeDirection::DownRight:
            return {D, D};
        default:
            return {0, 0};
    }
}
}  // namespace

const char* SwipeDirectionName(SwipeDirection dir) {
    int i = static_cast<int>(dir);
    return i >= 0 && i < 10 ? NAMES[i] : "other";
}

std::optional<SwipeDirection> SwipeDirectionFromName(std::string_view name) {
    for (int i = 0; i < 10; ++i)
        if (name == NAMES[i]) return static_cast<SwipeDirection>(i);
    return std::nullopt;
}

void Subscription::Unsubscribe() {
    // The handler itself is released by the recognizer once no call of it is running.
    if (m_Entry) m_Entry->active = false;
}

// A bound entry counts as inactive as soon as its owner is gone, even before Emit has dropped it.
bool Subscription::active() const { return m_Entry && m_Entry->active && (!m_Entry->bound || m_Entry->owner); }

ScopedSubscription& ScopedSubscription::operator=(ScopedSubscription&& o) noexcept {
    if (this != &o) {
        m_Sub.Unsubscribe();
        m_Sub = std::move(o.m_Sub);
        // Emptied so that the source's destructor doesn't end the subscription just taken over.
        o.m_Sub = {};
    }
    return *this;
}

SwipeDirection GestureRecognizer::Classify(Vec2 delta) {
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return SwipeDirection::Other;
    if (delta.x == 0 && delta.y == 0) return SwipeDirection::None;
    // Screen y grows downwards; angles here are counter-clockwise from the right with up positive.
    float deg = std::atan2(-delta.y, delta.x) / DEG2RAD;
    // Rounding centres each sector on its direction. Movement (0, 10), straight down, gives -90
    // degrees and sector -2, which the next line wraps to 6, Down.
    int sector = static_cast<int>(std::lround(deg / 45.f));
    sector = ((sector % 8) + 8) % 8;
    constexpr SwipeDirection BY_SECTOR[] = {SwipeDirection::Right,  SwipeDirection::UpRight,  SwipeDirection::Up,
                                            SwipeDirection::UpLeft, SwipeDirection::Left,     SwipeDirection::DownLeft,
                                            SwipeDirection::Down,   SwipeDirection::DownRight};
    return BY_SECTOR[sector];
}

float GestureRecognizer::threshold() const {
    if (m_ThresholdOverride > 0) return m_ThresholdOverride;
    float side = static_cast<float>(std::min(Screen::width(), Screen::height()));
    // A 1080 by 1920 screen gives 64.8 pixels. The floor of 1 keeps a tiny or zero-sized screen
    // from reporting a swipe for no movement.
    return std::max(1.f, side * SWIPE_FRACTION);
}

Subscription GestureRecognizer::Add(int kind, GestureHandler handler, Component* owner) {
    auto entry = std::make_shared<Subscription::Entry>();
    entry->handler = std::move(handler);
    // Kept apart from owner because a reference that has gone null would otherwise look like a
    // subscription that never had one.
    entry->bound = owner != nullptr;
    entry->owner = owner;
    // A bad kind or an empty handler still returns a handle, but an inactive one that is never
    // listed.
    if (kind >= 0 && kind < KIND_COUNT && entry->handler)
        m_Subs[kind].push_back(entry);
    else
        entry->active = false;
    return Subscription(entry);
}

// Handlers added during the round first hear the next report; those unsubscribed during it are
// skipped by the active check. The copy also keeps each entry alive until the round is over, even
// if a nested Emit erases it from the list.
void GestureRecognizer::Emit(int kind, const Gesture& report) {
    Gesture g = report;
    if (g.inputIndex < 0) g.inputIndex = m_EventIndex;
    // A copy: handlers may subscribe or unsubscribe while we call them.
    auto subs = m_Subs[kind];
    for (auto& e : subs) {
        if (!e->active) continue;
        if (e->bound && !e->owner) {
            e->active = false;
            continue;
        }
        e->handler(g);
    }
    auto& list = m_Subs[kind];
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const auto& e) { return !e->active || (e->bound && !e->owner); }),
        list.end());
}

void GestureRecognizer::Begin(int fingerId, Vec2 pos) {
    m_Touch = Tracked{fingerId, pos, pos, pos, 0};
    Gesture g;
    g.fingerId = fingerId;
    g.startPosition = g.position = pos;
    Emit(TOUCH_START, g);
}

void GestureRecognizer::Move(Vec2 pos) {
    if (!m_Touch) return;
    m_Touch->last = pos;
    Vec2 delta = pos - m_Touch->anchor;
    // A non-finite position (a broken device report) is passed on as Other rather than dropped.
    bool finite = std::isfinite(delta.x) && std::isfinite(delta.y);
    if (finite && delta.Length() < threshold()) return;
    // The anchor jumps to the reported position, so one long move is one swipe. With a threshold
    // of 60, moves to 50, 70 and 100 along a line from 0 report once, at 70; the 30 after that is
    // too short.
    m_Touch->anchor = pos;
    Gesture g;
    g.fingerId = m_Touch->fingerId;
    g.startPosition = m_Touch->start;
    g.position = pos;
    g.delta = delta;
    g.direction = Classify(delta);
    g.swipeCount = ++m_Touch->swipes;
    Emit(SWIPE, g);
}

void GestureRecognizer::End(Vec2 pos) {
    if (!m_Touch) return;
    // The lift may itself complete a swipe, so the final position is measured before deciding that
    // there was none.
    Move(pos);
    Gesture g;
    g.fingerId = m_Touch->fingerId;
    g.startPosition = m_Touch->start;
    g.position = pos;
    if (m_Touch->swipes == 0) {
        // A tap or a short drag: one report that it was no swipe.
        g.delta = pos - m_Touch->start;
        g.swipeCount = ++m_Touch->swipes;
        Emit(SWIPE, g);
    }
    g.delta = pos - m_Touch->start;
    g.direction = SwipeDirection::None;
    g.swipeCount = m_Touch->swipes;
    // Cleared before the report, so handlers of the touch end run with no touch being followed.
    // Everything needed from it is already in g.
    m_Touch.reset();
    Emit(TOUCH_END, g);
}

// Ends at the last position seen and, unlike End, reports no swipe of None, so the swipe count may
// be 0.
void GestureRecognizer::Cancel() {
    if (!m_Touch) return;
    Gesture g;
    g.fingerId = m_Touch->fingerId;
    g.startPosition = m_Touch->start;
    g.position = m_Touch->last;
    g.delta = m_Touch->last - m_Touch->start;
    g.direction = SwipeDirection::None;
    g.swipeCount = m_Touch->swipes;
    m_Touch.reset();
    Emit(TOUCH_END, g);
}

// The recognizer has no timers: it is either busy now or idle until new input comes, hence zero or
// infinity.
float GestureRecognizer::StillFor(const World& /*world*/) const {
    return m_Touch || !m_Injected.empty() ? 0.f : std::numeric_limits<float>::infinity();
}

void GestureRecognizer::Step(World& world, float /*dt*/) {
    auto& input = world.System<InputState>();
    input.ApplyQueued(world);

    // Taken out before any handler runs, so a gesture injected by a handler waits for the next
    // Step instead of changing the list being walked.
    auto injected = std::move(m_Injected);
    m_Injected.clear();
    using K = InputState::EventKind;
    const auto& events = input.frameEvents();
    // Scripted gestures come where their place was held among the events; one whose place is not
    // among this frame's (injected with no input state to hold it) comes first.
    auto placed = [&events](int mark) {
        return std::any_of(events.begin(), events.end(),
                           [mark](const auto& e) { return e.kind == K::Mark && e.code == mark; });
    };
    m_EventIndex = -1;
    for (auto& i : injected)
        if (!placed(i.mark)) Emit(i.kind, i.gesture);

    constexpr int MOUSE = -1;
    // Follows the moves in event order, so a button press starts its drag where the pointer was at
    // that moment, not where it ended the frame.
    Vec2 mouse = m_Mouse;
    for (size_t n = 0; n < events.size(); ++n) {
        const auto& e = events[n];
        m_EventIndex = static_cast<int>(n);
        switch (e.kind) {
            case K::TouchBegin:
                // While one touch is followed, further fingers and the mouse button start nothing,
                // and their later events fail the finger id checks.
                if (!m_Touch) Begin(e.code, e.pos);
                break;
            case K::TouchMove:
                if (m_Touch && m_Touch->fingerId == e.code) Move(e.pos);
                break;
            case K::TouchEnd:
                if (m_Touch && m_Touch->fingerId == e.code) {
                    if (e.cancelled)
                        Cancel();
                    else
                        End(e.pos);
                }
                break;
            case K::MouseMove:
                mouse = e.pos;
                if (m_Touch && m_Touch->fingerId == MOUSE) Move(mouse);
                break;
            case K::MouseButton:
                if (e.code != 0) break;
                if (e.down && !m_Touch)
                    Begin(MOUSE, mouse);
                else if (!e.down && m_Touch && m_Touch->fingerId == MOUSE)
                    End(mouse);
                break;
            case K::Mark:
                // Several gestures may share a mark: a scripted touch start and its swipes all
                // come out here, in the order they were injected.
                for (auto& i : injected)
                    if (i.mark == e.code) Emit(i.kind, i.gesture);
                break;
            default:
                break;
        }
    }
    m_EventIndex = -1;
    m_Mouse = mouse;
}

// Marks count up from 1, so each place is distinct and the default mark 0 is not handed out.
// m_LastMark lets InjectSwipe put its swipes at the place of their touch start.
int GestureRecognizer::HoldPlace() {
    m_LastMark = ++m_Mark;
    InputState::QueueMark(m_LastMark);
    return m_LastMark;
}

void GestureRecognizer::InjectTouchStart(Vec2 at) {
    Gesture g;
    g.fingerId = INJECTED_FINGER;
    g.startPosition = g.position = at;
    m_Injected.push_back({TOUCH_START, g, HoldPlace()});
}

void GestureRecognizer::InjectTouchEnd(Vec2 at) {
    Gesture g;
    g.fingerId = INJECTED_FINGER;
    g.startPosition = g.position = at;
    m_Injected.push_back({TOUCH_END, g, HoldPlace()});
}

// Two swipes right from (100, 100) with a threshold of 60 report positions (160, 100) and (220,
// 100), then a touch end at (220, 100).
void GestureRecognizer::InjectSwipe(SwipeDirection dir, int count, Vec2 at) {
    InjectTouchStart(at);
    Vec2 pos = at;
    for (int i = 0; i < count; ++i) {
        Gesture g;
        g.fingerId = INJECTED_FINGER;
        g.startPosition = at;
        g.delta = DirectionVector(dir) * threshold();
        pos = pos + g.delta;
        g.position = pos;
        g.direction = dir;
        g.swipeCount = i + 1;
        m_Injected.push_back({SWIPE, g, m_LastMark});
    }
    InjectTouchEnd(pos);
    // InjectTouchEnd knows only the end point, so the true start and the swipe count are filled in
    // afterwards. A negative count ran no swipes and is reported as 0.
    m_Injected.back().gesture.startPosition = at;
    m_Injected.back().gesture.swipeCount = std::max(count, 0);
}

// Looked up on each call, so a subscription belongs to the world that is current when it is made.
GestureRecognizer& Gestures::Recognizer() { return World::Current().System<GestureRecognizer>(); }

Subscription Gestures::OnTouchStart(GestureHandler fn) {
    return Recognizer().Add(GestureRecognizer::TOUCH_START, std::move(fn), nullptr);
}
Subscription Gestures::OnTouchEnd(GestureHandler fn) {
    return Recognizer().Add(GestureRecognizer::TOUCH_END, std::move(fn), nullptr);
}
Subscription Gestures::OnSwipe(GestureHandler fn) {
    return Recognizer().Add(GestureRecognizer::SWIPE, std::move(fn), nullptr);
}

// An owner that is null (or already gone) subscribes nothing: there is nobody to call.
Subscription Gestures::OnTouchStart(Component* owner, GestureHandler fn) {
    // The empty handler is what makes Add refuse: a null owner with a real handler would be taken
    // for an unbound subscription.
    return Recognizer().Add(GestureRecognizer::TOUCH_START, owner && owner->IsAlive() ? std::move(fn) : nullptr, owner);
}
Subscription Gestures::OnTouchEnd(Component* owner, GestureHandler fn) {
    return Recognizer().Add(GestureRecognizer::TOUCH_END, owner && owner->IsAlive() ? std::move(fn) : nullptr, owner);
}
Subscription Gestures::OnSwipe(Component* owner, GestureHandler fn) {
    return Recognizer().Add(GestureRecognizer::SWIPE, owner && owner->IsAlive() ? std::move(fn) : nullptr, owner);
}

void Gestures::InjectSwipe(SwipeDirection dir, int count) {
    Vec2 center{Screen::width() / 2.f, Screen::height() / 2.f};
    Recognizer().InjectSwipe(dir, count, center);
}

// Zero or a negative value goes back to the distance derived from the screen size.
void Gestures::SetThreshold(float pixels) { Recognizer().SetThreshold(pixels); }
float Gestures::threshold() { return Recognizer().threshold(); }

}  // namespace engine
