// The entry object of the start scene. When the engine starts it, it runs the start-up sequence (load
// the data tables); when that is through it enters the play world, or the level editor in design mode.
#pragma once
#include <memory>

#include "frame/mono_singleton.h"
#include "frame/start_process.h"

namespace GameFrame {

class GameMgr : public MonoSingleton<GameMgr> {
public:
    static constexpr const char* FULL_NAME = "GameFrame.GameMgr";

    GameMgr();

    void Start() override;
    void Update() override;
    // Busy while the start-up steps run.
    float StillFor() const override;

    void InitGame();
    void InitModule();
    // The component that hosts the routines of the start-up steps.
    engine::Component* GetMono() { return this; }
    void OnStartProgressDone();

    // A scene setting, decided before the object starts: false plays, true opens the level editor.
    bool isDesignMode() const { return m_IsDesignMode; }
    void SetDesignMode(bool designMode) { m_IsDesignMode = designMode; }
    StartProcess* startProgress() const { return m_StartProgress.get(); }

private:
    void EnterWorld();

    bool m_IsDesignMode = false;
    std::unique_ptr<StartProcess> m_StartProgress;
};

}  // namespace GameFrame
