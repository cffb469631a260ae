#include "game/start_scene.h"

#include "assets/audio_mgr.h"
#include "board/daily_level.h"
#include "content/ad_overlay.h"
#include "content/board_camera_fit.h"
#include "content/board_templates.h"
#include "content/coin_collect_effect.h"
#include "content/editor_templates.h"
#include "content/panel_templates.h"
#include "content/sound_synth.h"
#include "content/sprite_art.h"
#include "editor/level_design_mgr.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "engine/world.h"
#include "game/game_mgr.h"
#include "game/game_world_mgr.h"
#include "ui/logo_panel.h"
#include "ui/ui_mgr.h"

namespace {
// The deep plum behind the board, the same as behind the panels.
constexpr unsigned BACKGROUND_COLOR = 0x2f2650;
}  // namespace

void RegisterGameContent() {
    SpriteArt::Register();
    RegisterBoardTemplates();
    RegisterGameSounds();
    CoinCollectEffect::RegisterTemplate();
    RegisterPanelTemplates();
    RegisterEditorTemplates();
}

void BuildStartScene(engine::World& world, const StartSceneOptions& options) {
    engine::GameObject* camera = world.CreateObject("Main Camera");
    camera->transform().SetPosition({0, 0, -10});
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->SetOrthographicSize(BoardCameraFit::HalfHeightFor(engine::Screen::width(), engine::Screen::height()));
    camera->AddComponent<BoardCameraFit>();
    cam->SetBackgroundColor(engine::Color::Hex(BACKGROUND_COLOR));

    // The emitter every effect plays on; its own clip is the music.
    engine::GameObject* sound = world.CreateObject("AudioSource");
    auto* source = sound->AddComponent<engine::AudioSource>();
    source->SetClip(engine::Resources::LoadAsset<engine::AudioClip>(MUSIC_CLIP_PATH));
    source->SetLoop(true);

    // The logo is part of the scene, not a panel that is asked for: built here, it is drawn from the very
    // first frame, in front of everything, and the panel manager never lists it.
    UIMgr::Instance()->Init();
    if (engine::GameObject* go = engine::Resources::Instantiate(LOGO_PANEL_PATH, UIMgr::Instance()->panelRoot()))
        if (auto* logo = go->GetComponent<LogoPanel>()) logo->HoldUntil(options.logoUntil);
    GameWorldMgr::SetDevKeys(options.devKeys);

    // Read by the editor when the world entry builds its board; set on every start so that a run in the
    // same process never inherits the level of an earlier one.
    LevelDesignMgr::SetStartLevel(options.designMode ? options.designLevel : 0);
    GameWorldMgr::SetSharedLevel(options.designMode ? std::nullopt : options.sharedLevel);
    GameWorldMgr::SetDailyDay(options.designMode ? std::nullopt : options.dailyDay);

    engine::GameObject* start = world.CreateObject("GameMgr");
    auto* mgr = start->AddComponent<GameFrame::GameMgr>();
    mgr->SetDesignMode(options.designMode);
}

void StartGame(engine::World& world, const StartSceneOptions& options) {
    DailyClock::SetToday(options.today);
    engine::Random::Seed(options.seed
                             ? *options.seed
                             : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    RegisterGameContent();
    BuildStartScene(world, options);
    world.CreateObject("AdOverlay")->AddComponent<AdOverlay>();
}
