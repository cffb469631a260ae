// A pressable control. A press and a release over the same button click it, which runs its listeners in
// the order they were added. A button that is not interactable, or not active, ignores clicks.
#pragma once
#include <functional>
#include <vector>

#include "engine/component.h"

namespace engine {

// A list of parameterless listeners; safe against listeners that change the list or destroy its owner.
class UIEvent {
public:
    using Listener = std::function<void()>;
    // Returns an id for RemoveListener.
    int AddListener(Listener fn);
    void RemoveListener(int id);
    void RemoveAllListeners();
    size_t listenerCount() const { return m_Listeners.size(); }
    void Invoke();

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> m_Listeners;
    int m_NextId = 1;
};

class Button : public Component {
public:
    UIEvent onClick;

    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool on) { m_Interactable = on; }
    // Runs the listeners if the button is interactable and active. Returns whether it did.
    bool Click();

    // Held down by the pointer (drawn darker).
    bool pressed() const { return m_Pressed; }
    void SetPressed(bool on) { m_Pressed = on; }

private:
    bool m_Interactable = true;
    bool m_Pressed = false;
};

}  // namespace engine
