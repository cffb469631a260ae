// What the platform tells the game about the application as a whole: it went to the background (window
// hidden or minimised, focus lost, the phone's or browser's background notice), came back, or is about
// to quit. Backends raise these; the game listens, mainly to write what is not saved yet, since a
// background app may be killed without another word.
//
//   engine::AppLifecycle::Pause();   // SDL: hidden, minimised, focus lost, SDL_APP_WILLENTERBACKGROUND
//   engine::AppLifecycle::Resume();  // shown, restored, focus gained, SDL_APP_DIDENTERFOREGROUND
//   engine::AppLifecycle::Quit();    // the window closed, the run ends; a browser's pagehide
//
// Several reasons to pause may arrive for one trip to the background (minimise then focus lost): the
// listeners hear one pause, and one resume when the app is back. A quit is heard once per run.
#pragma once
#include <functional>

namespace engine {

enum class AppNotice { Paused, Resumed, Quitting };

class AppLifecycle {
public:
    using Listener = std::function<void(AppNotice)>;

    // Listeners are called in the order they were added, on the main thread, inside the backend's call.
    static int Listen(Listener listener);
    static void Unlisten(int id);

    static void Pause();
    static void Resume();
    static void Quit();

    static bool isPaused();
    static bool isQuitting();
    // A new run in the same process (tests): awake again and not quitting. Listeners stay.
    static void ResetState();
};

}  // namespace engine
