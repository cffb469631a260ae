#include "frame/event_system.h"

#include "frame/log.h"

namespace GameFrame {

const EventParam EventSystem::s_EmptyParam{};

EventSystem::ListenerWrap::~ListenerWrap() {
    // Free one node at a time so a long list does not free itself recursively. A node that a running
    // walk still holds keeps its links: that walk goes on over the old list.
    while (m_Head && m_Head.use_count() == 1) {
        std::shared_ptr<Node> next = std::move(m_Head->next);
        m_Head = std::move(next);
    }
}

bool EventSystem::ListenerWrap::Add(const OnEvent& fun) {
    m_Created = true;
    for (Node* n = m_Head.get(); n; n = n->next.get())
        if (n->handler == fun) return false;
    auto node = std::make_shared<Node>();
    node->handler = fun;
    node->prev = m_Tail;
    Node* raw = node.get();
    if (m_Tail)
        m_Tail->next = std::move(node);
    else
        m_Head = std::move(node);
    m_Tail = raw;
    return true;
}

void EventSystem::ListenerWrap::Remove(const OnEvent& fun) {
    Node* n = m_Head.get();
    while (n && !(n->handler == fun)) n = n->next.get();
    if (!n) return;
    // Keep the node alive until it is fully unlinked; a running walk may still hold it too.
    std::shared_ptr<Node> self = n->prev ? n->prev->next : m_Head;
    Node* prev = n->prev;
    if (n->next)
        n->next->prev = prev;
    else
        m_Tail = prev;
    if (prev)
        prev->next = std::move(n->next);
    else
        m_Head = std::move(n->next);
    n->next.reset();
    n->prev = nullptr;
}

bool EventSystem::ListenerWrap::Fire(int key, const EventParam& param) {
    if (!m_Created) return false;
    // Only locals from here on: a handler may clear the whole bus, and this list with it.
    std::shared_ptr<Node> node = m_Head;
    while (node) {
        std::shared_ptr<Node> remembered = node->next;
        node->handler(key, param);
        if (node->next)
            node = node->next;
        else
            node = std::move(remembered);
    }
    return true;
}

EventSystem::EventSystem() { m_AllListenerMap.reserve(50); }

void EventSystem::UnRegisterId(int id, const OnEvent& fun) {
    auto it = m_AllListenerMap.find(id);
    if (it != m_AllListenerMap.end()) it->second.Remove(fun);
}

bool EventSystem::SendId(int id, const EventParam& param) {
    auto it = m_AllListenerMap.find(id);
    if (it == m_AllListenerMap.end()) return false;
    return it->second.Fire(id, param);
}

void EventSystem::OnCacheReset() { m_AllListenerMap.clear(); }

void EventSystem::WarnDuplicate(const std::string& keyText) { Log::w("Already Register Same Event:" + keyText); }

void EventSystem::WarnUnbound(const std::string& keyText) {
    Log::w("Event handler without a receiver refused:" + keyText);
}

}  // namespace GameFrame
