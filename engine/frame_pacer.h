// When a real-time loop (a window, a browser tab) runs the game's next frame. While the world says the
// next frame may change something, every frame runs, one a display refresh as before. Once a frame is
// over with the world still for a while (World::StillFor) and the backend has nothing left to do on
// spare frames, the loop sleeps until the world's next change is due, at most MAX_SLEEP; input queued
// for the world, or anything else from outside that the backend passes to Wake (a resize, the tab shown
// again, new fonts), ends the sleep on the next refresh.
//
// Game time is not changed by the sleep: the first frame after it is handed the whole time slept (nothing
// was due in it), so a countdown, a hint's or a save retry's timer keep to real time. Only what is past
// the time the world said it would be still is capped as a stall is (RealTimeStep).
//
//   if (float dt; pacer.Due(world, nowSeconds, dt)) {
//       world.Tick(dt);
//       RenderIfChanged(world);
//       pacer.FrameDone(world, /*settled=*/picturesWarmed);
//   }
#pragma once

namespace engine {

class World;

class FramePacer {
public:
    // The longest sleep: a wall clock that jumps (the system clock set, a device waking from suspend)
    // or a day that turns is seen within this much.
    static constexpr double MAX_SLEEP = 1.0;
    // A shorter stillness than this is not slept: the next refresh comes about as soon.
    static constexpr double MIN_SLEEP = 1.0 / 40;

    // Something from outside the world happened: the next call to Due runs a frame.
    void Wake() { m_Woken = true; }
    // The clock starts afresh (the first frame, or the first after a hidden tab): the next frame runs
    // with no time passed.
    void Restart();
    // Whether a frame runs at real time `now` (seconds, any steady clock); dt is then its step.
    bool Due(const World& world, double now, float& dt);
    // The frame that ran is over; settled: the backend has no work left for spare frames (the pictures a
    // turn of the board needs are painted).
    void FrameDone(const World& world, bool settled);

    bool sleeping() const { return m_Sleeping; }
    // While sleeping: the real time at which the next frame runs unasked.
    double wakeAt() const { return m_WakeAt; }
    // Frames run since the pacer was made (a figure for the benchmarks).
    long framesRun() const { return m_FramesRun; }

private:
    double m_LastRun = -1;  // negative: the next frame starts the clock
    bool m_Sleeping = false;
    bool m_Woken = false;
    // The real seconds after the last frame during which the world said it is still.
    double m_Still = 0;
    double m_WakeAt = 0;
    long m_FramesRun = 0;
};

}  // namespace engine
