#include "game/game_world_mgr.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "assets/audio_mgr.h"
#include "assets/effect_mgr.h"
#include "board/daily_mgr.h"
#include "board/level_mgr.h"
#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_find.h"
#include "frame/log.h"
#include "save/daily_data_mgr.h"
#include "save/game_data_mgr.h"
#include "sdk/ad_mgr.h"
#include "ui/btn_level.h"
#include "ui/logo_panel.h"
#include "ui/ui_clip_image.h"
#include "ui/ui_clip_panel.h"
#include "ui/ui_mgr.h"

using GameFrame::Log;

namespace {

// The level is on screen only when neither the level selection (laid over an abandoned level) nor a
// closing circle wipe covers it; a board behind them takes no swipes and no play keys. A wipe that has
// covered the screen and opens again over a freshly started level shows that level: it may be played.
bool IsLevelOnScreen() {
    UIMgr* ui = UIMgr::Instance();
    if (!ui || ui->IsPanelOpened(UIId::LevelSelectPanel) || ui->IsPanelLoading(UIId::UIClipPanel)) return false;
    engine::GameObject* wipe = ui->GetPanel(UIId::UIClipPanel);
    if (!wipe) return true;
    auto* panel = wipe->GetComponent<UIClipPanel>();
    UIClipImage* clip = panel ? panel->clipImage() : nullptr;
    // Live from the frame the opening circle uncovers the screen, the same frame the buttons come alive.
    return !(clip && clip->isShowing() && !clip->isUncovered());
}

// Runs the listeners of a panel's button, exactly as a press on it would; nothing when it is not there.
void PressPanelButton(UIId panel, const std::string& field) {
    engine::GameObject* root = UIMgr::Instance()->GetPanel(panel);
    if (!root) return;
    if (engine::Button* button = engine::UIFind::FindButton(*root, field)) button->Click();
}

}  // namespace

void GameWorldMgr::Init() {
    Log::i("GameWorldMgr init");
    GameSDK::AdMgr::Instance()->Init();
    GameDataMgr::Instance()->Init();
    DailyDataMgr::Instance()->Init();

    GameData* data = GameDataMgr::Instance()->GetGameData();
    int level = data ? data->level : 0;
    Log::i("Current level is: " + std::to_string(level));

    EffectMgr::Instance()->Init(this);
    // Today's level is made from the start, between frames, so that it is ready when asked for.
    DailyMgr::Instance()->Prepare(DailyClock::Today());
    if (s_DailyDay) {
        OpenDailyLevel(*s_DailyDay);
    } else if (s_SharedLevel) {
        OpenSharedLevel(*s_SharedLevel);
    } else {
        UIMgr::Instance()->OpenPanel(UIId::LevelSelectPanel,
                                     {std::any(static_cast<int32_t>(LevelMgr::GetChaperByLevel(level)))});
    }
    InitTouchInput();
    if (AudioMgr::Instance()->IsMusicEnable()) AudioMgr::Instance()->PlayMusic();

    m_IsInit = true;
    Log::i("GameWorldMgr init finished");
}

void GameWorldMgr::OpenSharedLevel(const LevelLayout& layout) {
    Log::i("Playing a shared level");
    if (LevelMgr* levels = LevelMgr::Instance()) levels->StartSharedLevel(layout);
    UIMgr::Instance()->OpenPanel(UIId::MainGamePanel, {});
    // No level selection opens to take the start-up logo away.
    if (LogoPanel* logo = world().FindObjectOfType<LogoPanel>()) logo->Dismiss();
}

void GameWorldMgr::OpenDailyLevel(int day) {
    const DailyLevel* level = DailyMgr::Instance()->MakeNow(day);
    if (!level) {
        Log::e("There is no level for day " + std::to_string(day));
    } else {
        // As the editor logs a layout: a look ahead at a day can be pasted into the table or the editor.
        Log::i("LevelConfig: " + level->layout);
        Log::i("DailyLevel: day " + std::to_string(day) + ", " + level->modeText() + ", stars " + level->stars +
               ", optimum " + std::to_string(level->optimum) + ", solution " + MovesText(level->solution));
        Log::i("ShareCode: " + DailyMgr::ShareCodeOf(*level));
        if (LevelMgr* levels = LevelMgr::Instance()) levels->StartDailyLevel(day, level->Read());
    }
    UIMgr::Instance()->OpenPanel(UIId::MainGamePanel, {});
    if (LogoPanel* logo = world().FindObjectOfType<LogoPanel>()) logo->Dismiss();
}

void GameWorldMgr::InitTouchInput() {
    // Bound to this component: a destroyed play world hears no more touches.
    if (m_TouchSubscribed) return;
    m_TouchSubscribed = true;
    engine::Gestures::OnTouchStart(this, [this](const engine::Gesture& g) { OnTouchStart(g); });
    engine::Gestures::OnTouchEnd(this, [this](const engine::Gesture& g) { OnTouchUp(g); });
    engine::Gestures::OnSwipe(this, [this](const engine::Gesture& g) { OnSwipe(g); });
}

float GameWorldMgr::StillFor() const {
    if (!m_IsInit) return std::numeric_limits<float>::infinity();
    if (!m_Swipes.empty() || DailyMgr::Instance()->isMaking()) return 0.f;
    if (LevelMgr* level = LevelMgr::Instance(); level && level->isHintSearching()) return 0.f;
    const double now = gameObject()->world().unscaledTime();
    return static_cast<float>(
        std::min(GameDataMgr::Instance()->RetryStillFor(now), DailyDataMgr::Instance()->RetryStillFor(now)));
}

void GameWorldMgr::Update() {
    if (!m_IsInit) return;
    GameDataMgr::Instance()->RetryIfDue(gameObject()->world().unscaledTime());
    DailyDataMgr::Instance()->RetryIfDue(gameObject()->world().unscaledTime());
    DailyMgr::Instance()->Update();
    if (LevelMgr* level = LevelMgr::Instance()) level->OnUpdate();
    if (s_DevKeys && engine::Input::GetKeyDown(engine::Key::T)) {
        if (GameData* data = GameDataMgr::Instance()->GetGameData()) data->AddLevel();
        // The open level selection shows the new level at once.
        if (engine::GameObject* select = UIMgr::Instance()->GetPanel(UIId::LevelSelectPanel))
            for (BtnLevel* button : select->GetComponentsInChildren<BtnLevel>()) button->Refresh();
    }
    HandlePlayInput();
}

void GameWorldMgr::OnTouchStart(const engine::Gesture& /*report*/) {}

void GameWorldMgr::OnTouchUp(const engine::Gesture& /*report*/) { m_IsSwiping = false; }

void GameWorldMgr::OnSwipe(const engine::Gesture& report) {
    Log::i("On swipe");
    if (m_IsSwiping) return;
    m_IsSwiping = true;
    // The touch is used up either way: a swipe between chapter pages must not turn the hidden board.
    if (!IsLevelOnScreen()) return;
    // Taken with the frame's keys, in the order they came.
    m_Swipes.push_back({report.inputIndex, report.direction});
}

void GameWorldMgr::HandlePlayInput() {
    auto swipes = std::move(m_Swipes);
    m_Swipes.clear();
    std::stable_sort(swipes.begin(), swipes.end(),
                     [](const PendingSwipe& a, const PendingSwipe& b) { return a.inputIndex < b.inputIndex; });
    size_t next = 0;
    auto swipesUpTo = [&](long index) {
        for (; next < swipes.size() && swipes[next].inputIndex <= index; ++next)
            if (LevelMgr* level = LevelMgr::Instance()) level->OnSwipe(swipes[next].direction);
    };
    const auto& events = world().System<engine::InputState>().frameEvents();
    std::vector<engine::Key> taken;
    for (size_t i = 0; i < events.size(); ++i) {
        swipesUpTo(static_cast<long>(i) - 1);
        const auto& e = events[i];
        // A key counts once per frame, and only when it went down in it (as GetKeyDown says).
        if (e.kind != engine::InputState::EventKind::KeyDown || !engine::Input::GetKeyDown(e.key)) continue;
        // Z and Backspace are one undo.
        const engine::Key same = e.key == engine::Key::Backspace ? engine::Key::Z : e.key;
        if (std::find(taken.begin(), taken.end(), same) != taken.end()) continue;
        taken.push_back(same);
        // Each key asks again: an input before it in the frame may have changed what is on screen.
        if (TakesPlayKeys()) HandlePlayKey(e.key);
    }
    swipesUpTo(std::numeric_limits<long>::max());
}

bool GameWorldMgr::TakesPlayKeys() const {
    LevelMgr* level = LevelMgr::Instance();
    // Only while a level is on screen: the level selection and the wipe take no play keys.
    if (!level || !level->isLevelRunning() || !UIMgr::Instance()->IsPanelOpened(UIId::MainGamePanel)) return false;
    // The in-game panel stays open under the level selection: a board left behind takes no keys there.
    if (!IsLevelOnScreen()) return false;
    // The level-passed panel covers the board and has its own buttons; keys would open screens under it.
    return !UIMgr::Instance()->IsPanelOpened(UIId::LevelPassedPanel);
}

void GameWorldMgr::HandlePlayKey(engine::Key key) {
    using engine::Key;
    LevelMgr* level = LevelMgr::Instance();
    switch (key) {
        // Each arrow turns the board the way the turn button on its side of the screen does: the left
        // one (↺) counter-clockwise, the right one (↻) clockwise.
        case Key::LeftArrow:
            level->RotateGrid(false);
            break;
        case Key::RightArrow:
            level->RotateGrid(true);
            break;
        case Key::Space:
            level->FlipGrid();
            break;
        case Key::R:
            level->RestartLevel();
            break;
        case Key::Escape:
            PressPanelButton(UIId::MainGamePanel, "m_HomeBtn");
            break;
        // Undo and hint go through their buttons, so keys and presses behave alike.
        case Key::Z:
        case Key::Backspace:
            PressPanelButton(UIId::MainGamePanel, "m_UndoBtn");
            break;
        case Key::H:
            PressPanelButton(UIId::MainGamePanel, "m_HintBtn");
            break;
        default:
            break;
    }
}
