/*
 * Turns queued input events into key, mouse and touch state that holds for one frame. The Queue
 * functions append an Event to the current world's InputState, where it changes no flag yet. Once
 * a frame ApplyQueued clears the edge flags, releases keys tapped in the frame before and passes
 * the queue through Apply, which updates the held flags, edge flags and touches. The Input
 * functions read the result, so a new event shows there only after ApplyQueued has run.
 */
#include "engine/input.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace engine {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because tolower is undefined for the negative values a plain char may hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

std::string KeyName(Key key) {
    int k = static_cast<int>(key);
    // Counts from the start of the range, so the letters, the digits and F1 to F12 must each stay
    // contiguous in the enum: Key::C lies 2 after Key::A, and 'A' + 2 is 'C'.
    if (key >= Key::A && key <= Key::Z) return std::string(1, static_cast<char>('A' + (k - static_cast<int>(Key::A))));
    if (key >= Key::Alpha0 && key <= Key::Alpha9)
        return std::string(1, static_cast<char>('0' + (k - static_cast<int>(Key::Alpha0))));
    if (key >= Key::F1 && key <= Key::F12) {
        static const char* const F_NAMES[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                              "F7", "F8", "F9", "F10", "F11", "F12"};
        return F_NAMES[k - static_cast<int>(Key::F1)];
    }
    switch (key) {
        case Key::LeftArrow:
            return "Left";
        case Key::RightArrow:
            return "Right";
        case Key::UpArrow:
            return "Up";
        case Key::DownArrow:
            return "Down";
        case Key::Space:
            return "Space";
        case Key::Escape:
            return "Escape";
        case Key::Return:
            return "Return";
        case Key::Backspace:
            return "Backspace";
        case Key::Tab:
            return "Tab";
        default:
            return "None";
    }
}

std::optional<Key> KeyFromName(std::string_view name) {
    std::string n = Lower(name);
    if (n == "esc") return Key::Escape;
    if (n == "enter") return Key::Return;
    // "Alpha7" becomes "7", the text KeyName gives for that key.
    if (n.size() == 6 && n.rfind("alpha", 0) == 0) n = n.substr(5);
    // Compares with the names KeyName makes, so a new key can be found once KeyName knows it. The
    // search starts after Key::None, so "none" finds no key.
    for (int k = static_cast<int>(Key::A); k < static_cast<int>(Key::Count); ++k)
        if (Lower(KeyName(static_cast<Key>(k))) == n) return static_cast<Key>(k);
    return std::nullopt;
}

namespace {
InputState::Event MakeEvent(InputState::EventKind kind, Key key = Key::None, int code = 0, bool down = false,
                            Vec2 pos = {}) {
    InputState::Event e;
    e.kind = kind;
    e.key = key;
    e.code = code;
    e.down = down;
    e.pos = pos;
    return e;
}
}  // namespace

void InputState::Push(const Event& e) { World::Current().System<InputState>().m_Queue.push_back(e); }

void InputState::QueueKeyDown(Key key) { Push(MakeEvent(EventKind::KeyDown, key)); }
void InputState::QueueKeyUp(Key key) { Push(MakeEvent(EventKind::KeyUp, key)); }

void InputState::QueueMark(int code) {
    Event e;
    e.kind = EventKind::Mark;
    e.code = code;
    Push(e);
}

// Both events are queued at once; the late flag makes ApplyQueued keep the release in
// m_PendingRelease for one more frame.
void InputState::QueueKeyPress(Key key) {
    Push(MakeEvent(EventKind::KeyDown, key));
    Event up = MakeEvent(EventKind::KeyUp, key);
    up.late = true;
    Push(up);
}

void InputState::QueueMouseMove(Vec2 p) { Push(MakeEvent(EventKind::MouseMove, Key::None, 0, false, p)); }
void InputState::QueueMouseButton(int button, bool down) {
    Push(MakeEvent(EventKind::MouseButton, Key::None, button, down));
}
void InputState::QueueTouchBegin(int fingerId, Vec2 p) {
    Push(MakeEvent(EventKind::TouchBegin, Key::None, fingerId, false, p));
}
void InputState::QueueTouchMove(int fingerId, Vec2 p) {
    Push(MakeEvent(EventKind::TouchMove, Key::None, fingerId, false, p));
}
void InputState::QueueTouchEnd(int fingerId, Vec2 p) {
    Push(MakeEvent(EventKind::TouchEnd, Key::None, fingerId, false, p));
}

void InputState::QueueTouchCancel(int fingerId) {
    Event e = MakeEvent(EventKind::TouchEnd, Key::None, fingerId);
    e.cancelled = true;
    Push(e);
}

void InputState::Step(World& world, float /*dt*/) { ApplyQueued(world); }

// Gives either 0 or infinity. An ended touch still counts until the next ApplyQueued takes it off
// the list.
float InputState::StillFor(const World& /*world*/) const {
    const auto held = [](const auto& flags) {
        return std::find(std::begin(flags), std::end(flags), true) != std::end(flags);
    };
    if (hasQueued() || !m_Touches.empty() || held(m_Held) || held(m_MouseHeld)) return 0.f;
    return std::numeric_limits<float>::infinity();
}

void InputState::ApplyQueued(World& world) {
    // A second call in the same frame must stop here, or it would wipe the edge flags that the
    // first one set.
    if (m_AppliedFrame == world.frameCount()) return;
    m_AppliedFrame = world.frameCount();
    std::fill(std::begin(m_Down), std::end(m_Down), false);
    std::fill(std::begin(m_Up), std::end(m_Up), false);
    std::fill(std::begin(m_MouseDown), std::end(m_MouseDown), false);
    std::fill(std::begin(m_MouseUp), std::end(m_MouseUp), false);
    // Ended touches leave; the others stand still until they move again.
    m_Touches.erase(
        std::remove_if(m_Touches.begin(), m_Touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
        m_Touches.end());
    for (Touch& t : m_Touches) {
        t.phase = TouchPhase::Stationary;
        t.beganThisFrame = false;
    }

    m_FrameEvents.clear();
    // Old releases go before new events. If a tapped key is pressed again in this frame, it goes
    // up and then down and both edges are set; in the other order the press would find the key
    // still held and be lost.
    for (Key k : m_PendingRelease) Apply(MakeEvent(EventKind::KeyUp, k));
    // Emptied before the loop below, which fills it with the releases due in the next frame.
    m_PendingRelease.clear();
    auto queue = std::move(m_Queue);
    m_Queue.clear();
    for (const Event& e : queue) {
        if (e.late)
            m_PendingRelease.push_back(e.key);
        else
            Apply(e);
    }
}

// Records the event before checking it, so frameEvents also holds those that change no state, such
// as a mark or a key out of range.
void InputState::Apply(const Event& e) {
    m_FrameEvents.push_back(e);
    auto touch = [this](int id) -> Touch* {
        for (Touch& t : m_Touches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    switch (e.kind) {
        case EventKind::KeyDown:
            if (e.key <= Key::None || e.key >= Key::Count) return;
            // Only a change from up to down is an edge: a repeated KeyDown for a held key leaves
            // m_Down alone.
            if (!m_Held[Index(e.key)]) m_Down[Index(e.key)] = true;
            m_Held[Index(e.key)] = true;
            break;
        case EventKind::KeyUp:
            if (e.key <= Key::None || e.key >= Key::Count) return;
            if (m_Held[Index(e.key)]) m_Up[Index(e.key)] = true;
            m_Held[Index(e.key)] = false;
            break;
        case EventKind::MouseMove:
            m_MousePos = e.pos;
            break;
        case EventKind::MouseButton:
            if (!ValidButton(e.code)) return;
            // Both edges compare with the old held flag, so it is overwritten only after them.
            if (e.down && !m_MouseHeld[e.code]) m_MouseDown[e.code] = true;
            if (!e.down && m_MouseHeld[e.code]) m_MouseUp[e.code] = true;
            m_MouseHeld[e.code] = e.down;
            break;
        case EventKind::TouchBegin:
            // A finger id already on the list restarts its entry, so no id is listed twice.
            if (Touch* t = touch(e.code)) {
                *t = {e.code, e.pos, TouchPhase::Began, true};
            } else {
                m_Touches.push_back({e.code, e.pos, TouchPhase::Began, true});
            }
            break;
        case EventKind::TouchMove:
            if (Touch* t = touch(e.code)) {
                t->position = e.pos;
                // A touch that moves in its first frame keeps the phase Began and takes only the
                // new position.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case EventKind::TouchEnd:
            if (Touch* t = touch(e.code)) {
                if (!e.cancelled) t->position = e.pos;
                // The entry stays readable for the rest of this frame; the next ApplyQueued erases
                // it.
                t->phase = TouchPhase::Ended;
                t->cancelled = e.cancelled;
            }
            break;
        case EventKind::Mark:
            break;
    }
}

InputState& Input::State() { return World::Current().System<InputState>(); }

// The range test comes first because InputState::key indexes its array unchecked.
bool Input::GetKey(Key key) { return key > Key::None && key < Key::Count && State().key(key); }
bool Input::GetKeyDown(Key key) { return key > Key::None && key < Key::Count && State().keyDown(key); }
bool Input::GetKeyUp(Key key) { return key > Key::None && key < Key::Count && State().keyUp(key); }
bool Input::GetMouseButton(int button) { return State().mouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State().mouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().mouseButtonUp(button); }
Vec2 Input::mousePosition() { return State().mousePosition(); }
int Input::touchCount() { return static_cast<int>(State().touches().size()); }
// A bad index gives a default Touch, which reads as finger 0 just begun, so callers should stay
// below touchCount.
Touch Input::GetTouch(int index) {
    const auto& t = State().touches();
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}

}  // namespace engine
