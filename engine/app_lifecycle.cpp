/*
 * Holds the paused and quitting flags and one list of listeners, and passes a notice on only when
 * a flag changes. The flag is set before Tell, so a listener that asks sees the new state and a
 * repeated call from inside it does nothing. Once quitting, pauses and resumes are ignored until
 * ResetState.
 */
#include "engine/app_lifecycle.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
struct Entry {
    int id;
    AppLifecycle::Listener listener;
};

struct State {
    std::vector<Entry> listeners;
    int nextId = 1;
    bool paused = false;
    bool quitting = false;
};

State& TheState() {
    static State s;
    return s;
}

// A listener may add or remove listeners while it is called: walk a copy.
void Tell(AppNotice notice) {
    std::vector<Entry> now = TheState().listeners;
    for (const Entry& e : now) {
        bool stillThere = false;
        // A listener removed by an earlier one during this notice is skipped; one added meanwhile
        // is not in the copy and first hears the next notice.
        for (const Entry& live : TheState().listeners) stillThere = stillThere || live.id == e.id;
        if (stillThere && e.listener) e.listener(notice);
    }
}
}  // namespace

int AppLifecycle::Listen(Listener listener) {
    State& s = TheState();
    // Ids are not reused, so a stale one cannot remove a later listener.
    int id = s.nextId++;
    s.listeners.push_back({id, std::move(listener)});
    return id;
}

void AppLifecycle::Unlisten(int id) {
    auto& list = TheState().listeners;
    std::erase_if(list, [id](const Entry& e) { return e.id == id; });
}

void AppLifecycle::Pause() {
    State& s = TheState();
    if (s.paused || s.quitting) return;
    s.paused = true;
    Tell(AppNotice::Paused);
}

void AppLifecycle::Resume() {
    State& s = TheState();
    if (!s.paused || s.quitting) return;
    s.paused = false;
    Tell(AppNotice::Resumed);
}

void AppLifecycle::Quit() {
    State& s = TheState();
    if (s.quitting) return;
    s.quitting = true;
    Tell(AppNotice::Quitting);
}

bool AppLifecycle::isPaused() { return TheState().paused; }

bool AppLifecycle::isQuitting() { return TheState().quitting; }

void AppLifecycle::ResetState() {
    TheState().paused = false;
    TheState().quitting = false;
}

}  // namespace engine
