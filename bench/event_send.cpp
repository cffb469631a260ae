// The cost of one parameterless send to ten handlers: the walk over the list, no allocation.
#include <benchmark/benchmark.h>

#include "frame/event_system.h"

namespace {

struct Counter {
    long calls = 0;
    void OnEventCall(int, const GameFrame::EventParam&) { ++calls; }
};

void BM_SendToTenHandlers(benchmark::State& state) {
    using namespace GameFrame;
    EventSystem* bus = EventSystem::ResetInstance();
    Counter receivers[10];
    for (Counter& r : receivers) bus->Register(EventId::OnMoveCountChange, OnEvent::Of(&r, &Counter::OnEventCall));
    for (auto _ : state) benchmark::DoNotOptimize(bus->Send(EventId::OnMoveCountChange));
    benchmark::DoNotOptimize(receivers[9].calls);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendToTenHandlers);

}  // namespace
