#include "engine/ui/button.h"

#include <algorithm>

namespace engine {

int UIEvent::AddListener(Listener fn) {
    int id = m_NextId++;
    m_Listeners.push_back({id, std::move(fn)});
    return id;
}

void UIEvent::RemoveListener(int id) {
    m_Listeners.erase(
        std::remove_if(m_Listeners.begin(), m_Listeners.end(), [id](const Entry& e) { return e.id == id; }),
        m_Listeners.end());
}

void UIEvent::RemoveAllListeners() { m_Listeners.clear(); }

void UIEvent::Invoke() {
    // A snapshot: listeners may rewire the button (or destroy it) while we call them.
    auto snapshot = m_Listeners;
    for (auto& e : snapshot)
        if (e.fn) e.fn();
}

bool Button::Click() {
    if (!m_Interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace engine
