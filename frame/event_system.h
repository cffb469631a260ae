// The process-wide event bus. A send calls every handler registered for its id at once, in the order
// of registration, inside the sender's call; there is no queue. Keys are any enumeration value or
// integer, so EventId and FrameEventId share one id space.
//
// Handlers may unregister or register handlers while a send runs: the walk follows the list as it is
// changed (a handler removed ahead is skipped, one added at the end runs in the same send).
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "frame/enum_names.h"
#include "frame/event_id.h"
#include "frame/on_event.h"
#include "frame/singleton.h"

namespace GameFrame {

class EventSystem : public Singleton<EventSystem> {
public:
    static constexpr const char* FULL_NAME = "GameFrame.EventSystem";

    // The handlers of one id, a doubly linked list in registration order.
    class ListenerWrap {
    public:
        ListenerWrap() = default;
        ~ListenerWrap();
        ListenerWrap(const ListenerWrap&) = delete;
        ListenerWrap& operator=(const ListenerWrap&) = delete;

        // False when an equal handler is already in the list.
        bool Add(const OnEvent& fun);
        // Removes the first equal handler, if any.
        void Remove(const OnEvent& fun);
        // Calls every handler; false only when nothing was ever added.
        bool Fire(int key, const EventParam& param);
        bool empty() const { return !m_Head; }

    private:
        struct Node {
            OnEvent handler;
            std::shared_ptr<Node> next;  // shared: a walk in progress keeps its nodes alive
            Node* prev = nullptr;
        };
        bool m_Created = false;
        std::shared_ptr<Node> m_Head;
        Node* m_Tail = nullptr;
    };

    EventSystem();

    template <class K>
    requires std::is_enum_v<K> || std::is_integral_v<K>
    bool Register(K key, const OnEvent& fun) {
        return RegisterId(KeyToInt(key), fun, [key] { return KeyText(key); });
    }

    template <class K>
    requires std::is_enum_v<K> || std::is_integral_v<K>
    void UnRegister(K key, const OnEvent& fun) { UnRegisterId(KeyToInt(key), fun); }

    template <class K>
    requires std::is_enum_v<K> || std::is_integral_v<K>
    bool Send(K key) { return SendId(KeyToInt(key), s_EmptyParam); }

    template <class K>
    requires std::is_enum_v<K> || std::is_integral_v<K>
    bool Send(K key, const EventParam& param) { return SendId(KeyToInt(key), param); }

    // Drops every handler of every id.
    void OnCacheReset();

    bool cacheFlag() const { return m_CacheFlag; }
    void SetCacheFlag(bool flag) { m_CacheFlag = flag; }

    // The one empty argument list that every parameterless send hands its handlers.
    static const EventParam& emptyParam() { return s_EmptyParam; }

private:
    template <class F>
    bool RegisterId(int id, const OnEvent& fun, F keyText) {
        // A handler bound to no receiver would be called on nothing at the next send.
        if (!fun) {
            WarnUnbound(keyText());
            return false;
        }
        if (m_AllListenerMap[id].Add(fun)) return true;
        WarnDuplicate(keyText());
        return false;
    }
    void UnRegisterId(int id, const OnEvent& fun);
    bool SendId(int id, const EventParam& param);
    static void WarnDuplicate(const std::string& keyText);
    static void WarnUnbound(const std::string& keyText);

    static const EventParam s_EmptyParam;
    bool m_CacheFlag = false;
    std::unordered_map<int, ListenerWrap> m_AllListenerMap;
};

}  // namespace GameFrame
