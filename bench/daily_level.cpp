// Making the level of the day between frames, over a year of days from a fixed start: the longest single
// slice of the making (goal 2 ms, what a frame may give it on a phone), the most work one frame's share
// does (DailyMgr::FRAME_SHARE, plus the slice that crosses it), and the time to ready, both as the work
// itself and as the frames of 60 Hz it is spread over. Times are the thread's CPU time, so that other
// work on a shared machine (which takes the core away mid-slice) does not count as the slice's own.
#include "board/daily_level.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "board/daily_mgr.h"

namespace {

// The first of the year of days measured: 1 January 2027.
constexpr int FIRST_DAY = 20819;
constexpr int DAYS = 365;
constexpr double SLICE_GOAL_MS = 2.0;
constexpr double READY_GOAL_S = 1.0;

// The CPU time of this thread.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(duration(ts.tv_sec * 1'000'000'000LL + ts.tv_nsec));
    }
};
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_DailyLevelYear(benchmark::State& state) {
    double longestSlice = 0, longestShare = 0, longestReady = 0, totalMs = 0;
    long slices = 0, mostFrames = 0;
    int slowestDay = FIRST_DAY, failed = 0;
    for (auto _ : state) {
        for (int day = FIRST_DAY; day < FIRST_DAY + DAYS; ++day) {
            DailyLevelMaker maker(day);
            double ready = 0;
            long frames = 0;
            for (bool more = true; more;) {
                // One frame's share, as DailyMgr::Update spends it.
                const auto frameStart = Clock::now();
                long spent = 0;
                while (more && spent < DailyMgr::FRAME_SHARE) {
                    const auto t = Clock::now();
                    more = maker.Advance();
                    longestSlice = std::max(longestSlice, Ms(Clock::now() - t));
                    spent += maker.lastCost();
                    ++slices;
                }
                const double share = Ms(Clock::now() - frameStart);
                longestShare = std::max(longestShare, share);
                ready += share;
                ++frames;
            }
            failed += maker.ready() ? 0 : 1;
            totalMs += ready;
            if (ready > longestReady) {
                longestReady = ready;
                slowestDay = day;
            }
            mostFrames = std::max(mostFrames, frames);
            benchmark::DoNotOptimize(maker.level());
        }
    }
    state.counters["longest_slice_ms"] = longestSlice;
    state.counters["slice_x_goal"] = longestSlice / SLICE_GOAL_MS;
    state.counters["longest_frame_share_ms"] = longestShare;
    state.counters["mean_day_ms"] = totalMs / (DAYS * static_cast<double>(state.iterations()));
    state.counters["slowest_day"] = slowestDay;
    state.counters["slowest_day_work_ms"] = longestReady;
    state.counters["most_frames_to_ready"] = static_cast<double>(mostFrames);
    state.counters["ready_at_60hz_s"] = static_cast<double>(mostFrames) / 60.0;
    state.counters["ready_x_goal"] = static_cast<double>(mostFrames) / 60.0 / READY_GOAL_S;
    state.counters["slices"] = static_cast<double>(slices);
    state.counters["days_without_level"] = failed;
}
BENCHMARK(BM_DailyLevelYear)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
