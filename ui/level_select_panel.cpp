/*
 * Runs the home screen: the settings switches, the chapter page to show, the star total and the
 * notice about failed saves. A switch press goes to a Set method, which hands the choice to the
 * audio or motion manager and then calls the matching Refresh method; that one reads the manager
 * back, so the buttons keep no state of their own. OnOpen turns to the page of the chapter it is
 * given and dismisses the logo. Update and StillFor test the same save condition, one to act on it
 * and the other to tell whether there is anything to act on.
 */
#include "ui/level_select_panel.h"

#include <algorithm>
#include <any>
#include <limits>

#include "assets/audio_mgr.h"
#include "assets/motion_mgr.h"
#include "board/define.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/ui_layout.h"
#include "engine/world.h"
#include "frame/log.h"
#include "save/daily_data_mgr.h"
#include "save/game_data_mgr.h"
#include "ui/logo_panel.h"
#include "ui/ui_mgr.h"

void LevelSelectPanel::OnInit() {
    PanelBase::OnInit();
    InitUI();
}

void LevelSelectPanel::InitUI() {
    RefreshSoundBtn();
    if (m_SoundEnableBtn) m_SoundEnableBtn->onClick.AddListener([this] { SetSound(true); });
    if (m_SoundDisableBtn) m_SoundDisableBtn->onClick.AddListener([this] { SetSound(false); });
    RefreshMusicBtn();
    if (m_MusicEnableBtn) m_MusicEnableBtn->onClick.AddListener([this] { SetMusic(true); });
    if (m_MusicDisableBtn) m_MusicDisableBtn->onClick.AddListener([this] { SetMusic(false); });
    RefreshMotionBtn();
    if (m_MotionReduceBtn) m_MotionReduceBtn->onClick.AddListener([this] { SetReducedMotion(true); });
    if (m_MotionFullBtn) m_MotionFullBtn->onClick.AddListener([this] { SetReducedMotion(false); });
    // Looked up among the children and held through a Ref, so each use asks get() and checks for
    // null first.
    m_ScrollSnap = gameObject()->GetComponentInChildren<engine::PageList>(true);
    RefreshStarTotal();
}

// The second number is the most that can be earned: with 45 levels of three stars each, 12 stars
// give "12/135".
std::string LevelSelectPanel::StarTotalLine(int stars) {
    return std::to_string(stars) + "/" + std::to_string(Define::MAX_LEVEL * GameData::MAX_STAR);
}

void LevelSelectPanel::RefreshStarTotal() {
    if (!m_StarTotalText) return;
    GameData* data = GameDataMgr::Instance()->GetGameData();
    // Without save data the line shows a total of 0.
    m_StarTotalText->SetText(StarTotalLine(data ? data->StarTotal() : 0));
}

// Returns 0 when the notice's visibility differs from the save state, so that Update can correct
// it, and infinity when both agree or there is no notice text. The condition must stay the same as
// the one in Update.
float LevelSelectPanel::StillFor() const {
    if (!m_SaveFailedText) return std::numeric_limits<float>::infinity();
    bool failing = GameDataMgr::Instance()->isSaveFailing() || DailyDataMgr::Instance()->isSaveFailing();
    return m_SaveFailedText->gameObject()->activeSelf() == failing ? std::numeric_limits<float>::infinity() : 0.f;
}

void LevelSelectPanel::Update() {
    // The arrow keys turn the chapter pages, as a swipe does; not while a wipe covers the screen.
    if (engine::PageList* pages = m_ScrollSnap.get(); pages && !UIMgr::Instance()->IsPanelOpened(UIId::UIClipPanel)) {
        if (engine::Input::GetKeyDown(engine::Key::LeftArrow)) pages->PreviousPage();
        if (engine::Input::GetKeyDown(engine::Key::RightArrow)) pages->NextPage();
    }
    // Comes after the key handling, so that the pages turn even without a notice text.
    if (!m_SaveFailedText) return;
    bool failing = GameDataMgr::Instance()->isSaveFailing() || DailyDataMgr::Instance()->isSaveFailing();
    if (m_SaveFailedText->gameObject()->activeSelf() != failing) m_SaveFailedText->gameObject()->SetActive(failing);
}

// Switches effects and music together, which is why both pairs of buttons are refreshed.
void LevelSelectPanel::SetSound(bool on) {
    AudioMgr* audio = AudioMgr::Instance();
    audio->EnableSound(on);
    audio->EnableMusic(on);
    RefreshSoundBtn();
    RefreshMusicBtn();
}

void LevelSelectPanel::SetMusic(bool on) {
    AudioMgr::Instance()->EnableMusic(on);
    RefreshMusicBtn();
}

void LevelSelectPanel::SetReducedMotion(bool on) {
    MotionMgr::Instance()->EnableReducedMotion(on);
    RefreshMotionBtn();
}

// Exactly one button of the pair is shown, the one that leads to the other state.
void LevelSelectPanel::RefreshMusicBtn() {
    bool on = AudioMgr::Instance()->IsMusicEnable();
    if (m_MusicEnableBtn) m_MusicEnableBtn->gameObject()->SetActive(!on);
    if (m_MusicDisableBtn) m_MusicDisableBtn->gameObject()->SetActive(on);
}

void LevelSelectPanel::RefreshMotionBtn() {
    bool reduced = MotionMgr::Instance()->IsReducedMotion();
    if (m_MotionReduceBtn) m_MotionReduceBtn->gameObject()->SetActive(!reduced);
    if (m_MotionFullBtn) m_MotionFullBtn->gameObject()->SetActive(reduced);
}

void LevelSelectPanel::RefreshSoundBtn() {
    bool on = AudioMgr::Instance()->IsSoundEnable();
    if (m_SoundEnableBtn) m_SoundEnableBtn->gameObject()->SetActive(!on);
    if (m_SoundDisableBtn) m_SoundDisableBtn->gameObject()->SetActive(on);
}

void LevelSelectPanel::OnOpen(const PanelArgs& args) {
    PanelBase::OnOpen(args);
    if (!args.empty()) {
        // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
        // argument is logged and the page stays as it was.
        if (const int* chapter = std::any_cast<int>(&args[0])) {
            if (engine::PageList* pages = m_ScrollSnap.get()) {
                // Chapters count from 1 and pages from 0. With five chapters, 3 gives page 2, 0 is
                // raised to 1 and gives page 0, and 9 is cut to 5 and gives page 4.
                int page = std::clamp(std::min(*chapter, Define::MAX_CHAPTER), 1, Define::MAX_CHAPTER) - 1;
                pages->SetStartingPage(page);
                engine::World& world = gameObject()->world();
                // Runs after SetStartingPage, so that this layout pass already works with the
                // chosen page.
                world.System<engine::UILayoutSystem>().Refresh(world);
            }
        } else {
            GameFrame::Log::e("LevelSelectPanel expects the chapter number (int) as its first argument");
        }
    }
    engine::World& world = gameObject()->world();
    // Done on every opening; once the logo is gone the search finds nothing and the step is
    // skipped.
    if (LogoPanel* logo = world.FindObjectOfType<LogoPanel>()) logo->Dismiss();
}
