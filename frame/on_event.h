// A handler of the event bus: a receiver object bound to one of its member functions
// `void Method(int key, const EventParam& param)`. Building it again from the same receiver and
// function yields an equal handler, which is how a receiver unregisters.
//
//   auto handler = GameFrame::OnEvent::Of(this, &MainGamePanel::OnEventCall);
#pragma once
#include <any>
#include <cstring>
#include <typeinfo>
#include <vector>

namespace GameFrame {

// The boxed arguments of one send, read by position: std::any_cast<int>(param[0]).
using EventParam = std::vector<std::any>;

class OnEvent {
public:
    OnEvent() = default;

    template <class C>
    static OnEvent Of(C* receiver, void (C::*method)(int, const EventParam&)) {
        using Method = void (C::*)(int, const EventParam&);
        static_assert(sizeof(Method) <= sizeof(m_Method), "member function pointer too large");
        OnEvent handler;
        handler.m_Receiver = receiver;
        handler.m_Class = &typeid(C);
        std::memcpy(handler.m_Method, &method, sizeof(Method));
        handler.m_Call = [](void* self, const unsigned char* bytes, int key, const EventParam& param) {
            Method m;
            std::memcpy(&m, bytes, sizeof(Method));
            (static_cast<C*>(self)->*m)(key, param);
        };
        return handler;
    }

    void operator()(int key, const EventParam& param) const {
        if (m_Call) m_Call(m_Receiver, m_Method, key, param);
    }
    explicit operator bool() const { return m_Call != nullptr && m_Receiver != nullptr; }
    const void* receiver() const { return m_Receiver; }

    friend bool operator==(const OnEvent& a, const OnEvent& b) {
        return a.m_Receiver == b.m_Receiver && SameClass(a, b) &&
               std::memcmp(a.m_Method, b.m_Method, sizeof(m_Method)) == 0;
    }

private:
    using Call = void (*)(void*, const unsigned char*, int, const EventParam&);
    struct Probe {
        virtual ~Probe() = default;
    };

    static bool SameClass(const OnEvent& a, const OnEvent& b) {
        if (a.m_Class == b.m_Class) return true;
        return a.m_Class && b.m_Class && *a.m_Class == *b.m_Class;
    }

    void* m_Receiver = nullptr;
    const std::type_info* m_Class = nullptr;
    alignas(void*) unsigned char m_Method[2 * sizeof(void(Probe::*)())] = {};
    Call m_Call = nullptr;
};

}  // namespace GameFrame
