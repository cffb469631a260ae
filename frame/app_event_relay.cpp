/*
 * Listens once to the application's lifecycle notices and sends each on through the event bus;
 * pause and resume share one event, told apart by its bool argument.
 */
#include "frame/app_event_relay.h"

#include <any>

#include "engine/app_lifecycle.h"
#include "frame/event_id.h"
#include "frame/event_system.h"

namespace GameFrame {

void AppEventRelay::Install() {
    // Static, so a second Install cannot add a second listener, which would send each event twice.
    static bool s_Installed = false;
    if (s_Installed) return;
    s_Installed = true;
    engine::AppLifecycle::Listen([](engine::AppNotice notice) {
        EventSystem* bus = EventSystem::Instance();
        switch (notice) {
            case engine::AppNotice::Paused:
                bus->Send(FrameEventId::OnAfterApplicationPauseChange, {std::any(true)});
                break;
            case engine::AppNotice::Resumed:
                bus->Send(FrameEventId::OnAfterApplicationPauseChange, {std::any(false)});
                break;
            case engine::AppNotice::Quitting:
                bus->Send(FrameEventId::OnApplicationExit);
                break;
        }
    });
}

}  // namespace GameFrame
