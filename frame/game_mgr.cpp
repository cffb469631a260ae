#include "frame/game_mgr.h"

#include "frame/load_table_node.h"
#include "frame/log.h"

namespace GameFrame {

GameMgr::GameMgr() : m_StartProgress(std::make_unique<StartProcess>()) {}

void GameMgr::Start() { InitGame(); }

void GameMgr::Update() {
    if (m_StartProgress && m_StartProgress->executeContainer()) m_StartProgress->OnUpdate();
}

void GameMgr::InitGame() {
    Log::i("Init game");
    InitModule();
}

void GameMgr::InitModule() {
    m_StartProgress->Append(std::make_unique<LoadTableNode>());
    m_StartProgress->SetFinishListener([this] { OnStartProgressDone(); });
    m_StartProgress->OnStart();
}

void GameMgr::OnStartProgressDone() {
    Log::i("On StartProgress Done");
    EnterWorld();
}

// The world entry: bring up the pools, the panel manager and sound, then enter the play world (and
// announce the game's start) or, in design mode, the level editor. It lives here, in the .cpp, because
// those worlds sit above the frame. Until they are wired in, start-up ends with the line above.
void GameMgr::EnterWorld() {}

}  // namespace GameFrame
