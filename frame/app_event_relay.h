// Turns the platform's pause, resume and quit notices into the framework's events on the bus, so that the
// game hears them where it listens for everything else (the progress auto-save listens there).
#pragma once

namespace GameFrame {

class AppEventRelay {
public:
    // Starts relaying; once per process, later calls do nothing.
    static void Install();
};

}  // namespace GameFrame
