// Counts heap allocations around a send: a parameterless send must not allocate at all.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "frame/event_system.h"

// The replacement pairs malloc with free on purpose; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> s_Allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The no-throw form too (the standard library's temporary buffers use it), so that every new of this
// program pairs with the deletes below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

struct Counter {
    int calls = 0;
    void OnEventCall(int, const GameFrame::EventParam&) { ++calls; }
};

TEST(EventSendAllocationTest, ParameterlessSendAllocatesNothing) {
    using namespace GameFrame;
    EventSystem* bus = EventSystem::ResetInstance();
    Counter receivers[10];
    for (Counter& r : receivers) bus->Register(EventId::OnMoveCountChange, OnEvent::Of(&r, &Counter::OnEventCall));
    long before = s_Allocations.load();
    for (int i = 0; i < 100; ++i) bus->Send(EventId::OnMoveCountChange);
    bus->Send(EventId::OnNextLevel);  // an id nobody registered for
    EXPECT_EQ(s_Allocations.load() - before, 0);
    EXPECT_EQ(receivers[9].calls, 100);
}

}  // namespace
