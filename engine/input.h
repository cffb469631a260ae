// Keyboard, mouse and touch state for game code. Backends and the script harness queue events; queued
// events apply at the start of the next frame's input step, so "went down this frame" holds for exactly
// one frame. Mouse and touch positions are screen pixels with the origin at the top left.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/world.h"

namespace engine {

enum class Key {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Space,
    Escape,
    Return,
    Backspace,
    Tab,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// "A".."Z", "0".."9", "Left", "Right", "Up", "Down", "Space", "Escape", "Return", "Backspace", "Tab",
// "F1".."F12". Lookup ignores case and also takes "Esc", "Enter" and "Alpha0".."Alpha9".
std::string KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
    // Down in this frame: true also for a touch that began and ended within it (a quick tap on a slow
    // frame), whose phase already reads Ended.
    bool beganThisFrame = true;
    // Ended by the system (a second finger making a pinch, the browser taking the touch), not lifted:
    // it presses nothing and turns nothing.
    bool cancelled = false;
};

// The current world's input, stepped first in every frame.
class InputState : public FrameSystem {
public:
    static constexpr FramePhase PHASE = FramePhase::Input;

    // Feeding events (backends, script harness). They take effect in the next frame.
    static void QueueKeyDown(Key key);
    static void QueueKeyUp(Key key);
    // Down in the next frame, up in the one after: a quick tap of the key.
    static void QueueKeyPress(Key key);
    static void QueueMouseMove(Vec2 screenPos);
    static void QueueMouseButton(int button, bool down);
    static void QueueTouchBegin(int fingerId, Vec2 screenPos);
    static void QueueTouchMove(int fingerId, Vec2 screenPos);
    static void QueueTouchEnd(int fingerId, Vec2 screenPos);
    // The touch ends where it last was, as no lift: no swipe is read from it and no button is pressed.
    static void QueueTouchCancel(int fingerId);
    // Holds a place among the queued events for an input that arrives another way (a scripted gesture),
    // so that the frame can take it in the order it came.
    static void QueueMark(int code);

    void Step(World& world, float dt) override;
    // Still while nothing is queued and no key, button or finger is held (a held one may steer every frame).
    float StillFor(const World& world) const override;
    // Events wait for the next frame.
    bool hasQueued() const { return !m_Queue.empty() || !m_PendingRelease.empty(); }
    // Applies this frame's queued events once, whoever asks first in the input step.
    void ApplyQueued(World& world);

    bool key(Key k) const { return m_Held[Index(k)]; }
    bool keyDown(Key k) const { return m_Down[Index(k)]; }
    bool keyUp(Key k) const { return m_Up[Index(k)]; }
    bool mouseButton(int b) const { return ValidButton(b) && m_MouseHeld[b]; }
    bool mouseButtonDown(int b) const { return ValidButton(b) && m_MouseDown[b]; }
    bool mouseButtonUp(int b) const { return ValidButton(b) && m_MouseUp[b]; }
    Vec2 mousePosition() const { return m_MousePos; }
    const std::vector<Touch>& touches() const { return m_Touches; }

    enum class EventKind { KeyDown, KeyUp, MouseMove, MouseButton, TouchBegin, TouchMove, TouchEnd, Mark };
    struct Event {
        EventKind kind = EventKind::KeyDown;
        Key key = Key::None;
        int code = 0;  // mouse button, finger id or mark
        bool down = false;
        Vec2 pos;
        bool late = false;       // applies one frame after the others (the release of a key press)
        bool cancelled = false;  // a touch end that was no lift
    };
    // The events applied in this frame, in order (the gesture recognizer follows touches through them).
    const std::vector<Event>& frameEvents() const { return m_FrameEvents; }

private:
    static constexpr int BUTTONS = 3;
    static void Push(const Event& e);
    static int Index(Key k) { return static_cast<int>(k); }
    static bool ValidButton(int b) { return b >= 0 && b < BUTTONS; }
    void Apply(const Event& e);

    std::vector<Event> m_Queue;
    std::vector<Event> m_FrameEvents;
    // Releases of QueueKeyPress, due one frame after their press.
    std::vector<Key> m_PendingRelease;
    long m_AppliedFrame = -1;
    bool m_Held[static_cast<int>(Key::Count)] = {};
    bool m_Down[static_cast<int>(Key::Count)] = {};
    bool m_Up[static_cast<int>(Key::Count)] = {};
    bool m_MouseHeld[BUTTONS] = {};
    bool m_MouseDown[BUTTONS] = {};
    bool m_MouseUp[BUTTONS] = {};
    Vec2 m_MousePos;
    std::vector<Touch> m_Touches;
};

// Static reading of the current world's input. Buttons: 0 left, 1 right, 2 middle.
class Input {
public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);

private:
    static InputState& State();
};

}  // namespace engine
