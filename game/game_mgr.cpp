#include "game/game_mgr.h"

#include <limits>

#include "assets/audio_mgr.h"
#include "assets/game_object_pool_mgr.h"
#include "assets/motion_mgr.h"
#include "board/level_playability.h"
#include "frame/app_event_relay.h"
#include "frame/event_id.h"
#include "frame/event_system.h"
#include "frame/log.h"
#include "game/design_world_mgr.h"
#include "game/game_world_mgr.h"
#include "game/load_table_node.h"
#include "ui/ui_mgr.h"

namespace GameFrame {

GameMgr::GameMgr() : m_StartProgress(std::make_unique<StartProcess>()) {}

void GameMgr::Start() { InitGame(); }

float GameMgr::StillFor() const {
    return m_StartProgress && m_StartProgress->executeContainer() ? 0.f : std::numeric_limits<float>::infinity();
}

void GameMgr::Update() {
    if (m_StartProgress && m_StartProgress->executeContainer()) m_StartProgress->OnUpdate();
}

void GameMgr::InitGame() {
    Log::i("Init game");
    // From here on a trip to the background or a quit reaches the game's listeners (the auto-save).
    AppEventRelay::Install();
    InitModule();
}

void GameMgr::InitModule() {
    m_StartProgress->Append(std::make_unique<LoadTableNode>());
    m_StartProgress->SetFinishListener([this] { OnStartProgressDone(); });
    m_StartProgress->OnStart();
}

void GameMgr::OnStartProgressDone() {
    Log::i("On StartProgress Done");
    // Levels that cannot be played are named now, once, rather than when a player presses them.
    LevelPlayability::ReportTable();
    EnterWorld();
}

// The world entry: bring up the pools, the panel manager and sound, then enter the play world (and
// announce the game's start) or, in design mode, the level editor. It lives here, in the .cpp, because
// those worlds sit above the frame.
void GameMgr::EnterWorld() {
    // The pool manager rides on this object, so no separate singleton object is made for it.
    if (!gameObject()->GetComponent<GameObjectPoolMgr>()) gameObject()->AddComponent<GameObjectPoolMgr>();
    if (GameObjectPoolMgr* pools = GameObjectPoolMgr::Instance()) pools->Init();
    UIMgr::Instance()->Init();
    AudioMgr::Instance()->Init();
    MotionMgr::Instance()->Init();

    if (m_IsDesignMode) {
        if (DesignWorldMgr* design = DesignWorldMgr::Instance()) design->Init();
        return;
    }
    if (GameWorldMgr* play = GameWorldMgr::Instance()) play->Init();
    EventSystem::Instance()->Send(FrameEventId::OnStartGame);
}

}  // namespace GameFrame
