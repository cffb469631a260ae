/*
 * Connects the in-game screen to the level manager: button presses go to the manager, and the
 * labels, stars, hint and stuck cue are read back from it. InitUI fills everything once, since the
 * level was announced before the panel listened; after that HandleEvent refreshes the labels on
 * bus events, while Update follows what is polled, namely coins, hint and stuck cue. StillFor
 * repeats Update's tests without changing anything, so a change to one needs the same change in
 * the other. Serial numbers from the manager tie a hint to its position and a skip ad to its level
 * start.
 */
#include "ui/main_game_panel.h"

#include <algorithm>
#include <any>
#include <limits>

#include "assets/audio_mgr.h"
#include "assets/motion_mgr.h"
#include "board/daily_mgr.h"
#include "board/define.h"
#include "board/level_mgr.h"
#include "engine/tween.h"
#include "frame/event_system.h"
#include "frame/log.h"
#include "save/game_data_mgr.h"
#include "sdk/ad_mgr.h"
#include "sdk/analytics_mgr.h"
#include "ui/teaching_card.h"
#include "ui/teaching_mgr.h"
#include "ui/ui_mgr.h"

using GameFrame::EventId;
using GameFrame::EventSystem;

namespace {

// The swipe hint stays until the player has passed two levels.
bool IsNewPlayer() {
    GameData* data = GameDataMgr::Instance()->GetGameData();
    // Missing save data counts as level 0, so the hint shows; 0 and 1 still show it, 2 no longer
    // does.
    return (data ? data->GetLevel() : 0) < 2;
}

}  // namespace

void MainGamePanel::OnInit() {
    PanelBase::OnInit();
    RegisterEvent();
    InitUI();
}

void MainGamePanel::OnClose() {
    PanelBase::OnClose();
    UnregisterEvent();
}

void MainGamePanel::OnDestroy() {
    // Destroyed with its world rather than closed: the bus must not call a dead panel.
    UnregisterEvent();
}

// The flag lets this and UnregisterEvent be called repeatedly: a second registration is ignored,
// and OnDestroy after OnClose finds nothing left to remove.
void MainGamePanel::RegisterEvent() {
    if (m_Registered) return;
    m_Registered = true;
    auto handler = GameFrame::OnEvent::Of(this, &MainGamePanel::HandleEvent);
    EventSystem* bus = EventSystem::Instance();
    bus->Register(EventId::OnNextLevel, handler);
    bus->Register(EventId::OnGetStar, handler);
    bus->Register(EventId::OnMoveCountChange, handler);
}

void MainGamePanel::UnregisterEvent() {
    if (!m_Registered) return;
    m_Registered = false;
    // Built from the same object and method as in RegisterEvent, so that it names the same
    // listener.
    auto handler = GameFrame::OnEvent::Of(this, &MainGamePanel::HandleEvent);
    EventSystem* bus = EventSystem::Instance();
    bus->UnRegister(EventId::OnNextLevel, handler);
    bus->UnRegister(EventId::OnGetStar, handler);
    bus->UnRegister(EventId::OnMoveCountChange, handler);
}

void MainGamePanel::InitUI() {
    // A button that the template left unset is skipped.
    auto wire = [](engine::Button* btn, auto fn) {
        if (btn) btn->onClick.AddListener(fn);
    };
    wire(m_ClockwiseBtn, [] {
        if (LevelMgr* mgr = LevelMgr::Instance()) mgr->RotateGrid(true);
    });
    wire(m_UnclockwiseBtn, [] {
        if (LevelMgr* mgr = LevelMgr::Instance()) mgr->RotateGrid(false);
    });
    wire(m_FlipBtn, [] {
        if (LevelMgr* mgr = LevelMgr::Instance()) mgr->FlipGrid();
    });
    wire(m_RestartBtn, [] {
        AudioMgr::Instance()->PlaySound(Define::SOUND_BUTTON);
        if (LevelMgr* mgr = LevelMgr::Instance()) mgr->RestartLevel();
    });
    wire(m_UndoBtn, [this] { OnUndo(); });
    wire(m_HintBtn, [this] { OnHint(); });
    wire(m_HomeBtn, [this] { OnHome(); });
    wire(m_SkipLevelBtn, [this] { OnSkipLevel(); });

    // The level that opened this panel was announced before the panel existed: show it now.
    if (LevelMgr* mgr = LevelMgr::Instance()) {
        SetLevelText(mgr->GetLevel());
        SetStarText(mgr->starCount());
        ShowStar();
    }
    SetCoinText();
    ShowSkip();
    SetStarCountText();
    SetMoveCountText();
    ShowSwipeTip(IsNewPlayer());
    ShowTeaching();
    ShowHint(HintKind::None);
    ShowStuckCue(false);
}

void MainGamePanel::HandleEvent(int key, const GameFrame::EventParam& param) {
    // Reads the event's first parameter as an int; an empty list or another type gives the
    // fallback.
    auto intArg = [&param](int fallback) {
        const int* v = param.empty() ? nullptr : std::any_cast<int>(&param[0]);
        return v ? *v : fallback;
    };
    switch (static_cast<EventId>(key)) {
        case EventId::OnNextLevel: {
            LevelMgr* mgr = LevelMgr::Instance();
            SetLevelText(intArg(mgr ? mgr->GetLevel() : 0));
            ShowSkip();
            // The level manager's count, which the start has just cleared.
            SetStarText(mgr ? mgr->starCount() : 0);
            SetCoinText();
            SetMoveCountText();
            SetStarCountText();
            ShowStar();
            ShowSwipeTip(IsNewPlayer());
            ShowTeaching();
            break;
        }
        case EventId::OnGetStar:
            SetStarText(intArg(0));
            break;
        // The limit and the rating depend on the number of moves, so they are refreshed along with
        // the counter.
        case EventId::OnMoveCountChange:
            SetMoveCountText();
            SetStarCountText();
            ShowStar();
            break;
        default:
            break;
    }
}

void MainGamePanel::SetLevelText(int level) {
    if (!m_LevelText) return;
    LevelMgr* mgr = LevelMgr::Instance();
    // The template's size is remembered on the first call, before a shared title can shrink it; 0
    // means not read yet. A size of 60 becomes 48 for a shared level and returns to 60 afterwards,
    // while a size of 40 stays 40.
    if (m_LevelFontSize == 0) m_LevelFontSize = m_LevelText->fontSize();
    // The longer title of a shared level is set smaller, so that it fits between Retry and Skip.
    const bool shared = level == LevelMgr::SHARED_LEVEL && mgr && mgr->isSharedLevel();
    m_LevelText->SetFontSize(shared ? std::min(m_LevelFontSize, SHARED_TITLE_SIZE) : m_LevelFontSize);
    if (level == LevelMgr::DAILY_LEVEL && mgr && mgr->dailyDay())
        m_LevelText->SetText(DailyMgr::DayTitle(*mgr->dailyDay(), DailyClock::Today()));
    else
        m_LevelText->SetText(shared ? std::string(SHARED_LEVEL_TEXT) : "Level" + std::to_string(level));
}

void MainGamePanel::SetStarText(int star) {
    if (m_StarText) m_StarText->SetText("Star" + std::to_string(star));
}

std::string MainGamePanel::CoinLine(int picked, int total) {
    return "Coins " + std::to_string(picked) + "/" + std::to_string(total);
}

void MainGamePanel::SetCoinText() {
    if (!m_CoinText) return;
    LevelMgr* mgr = LevelMgr::Instance();
    const bool collect = mgr && mgr->levelMode() == LevelMode::Collect && mgr->isLevelRunning();
    // A pair of -1 stands for "no coin goal". Going from a Collect level showing 1/3 to an Escape
    // level changes the pair to -1/-1, which gets past the check below and hides the line.
    const int picked = collect ? mgr->coinCount() : -1, total = collect ? mgr->maxCoinCount() : -1;
    if (picked == m_ShownCoins && total == m_ShownCoinTotal) return;
    m_ShownCoins = picked;
    m_ShownCoinTotal = total;
    m_CoinText->gameObject()->SetActive(collect);
    if (collect) m_CoinText->SetText(CoinLine(picked, total));
}

void MainGamePanel::SetMoveCountText() {
    if (!m_MoveCountText) return;
    LevelMgr* mgr = LevelMgr::Instance();
    m_MoveCountText->SetText(std::to_string(mgr ? mgr->GetMoveCount() : 0));
    // The number is already set at this point; reduced motion leaves out only the pulse.
    if (MotionMgr::Instance()->IsReducedMotion()) return;
    engine::Transform& t = m_MoveCountText->transform();
    auto pulse = engine::Sequence(*m_MoveCountText->gameObject());
    pulse->Append(engine::DOScale(t, PULSE_SCALE, PULSE_STEP));
    pulse->Append(engine::DOScale(t, 1, PULSE_STEP));
    pulse->SetLoops(2);
}

void MainGamePanel::SetStarCountText() {
    if (!m_StarCountText) return;
    LevelMgr* mgr = LevelMgr::Instance();
    // -1 means that no rating is left to hold, and a missing manager gives the same value. GetStar
    // below is therefore called only when the manager exists.
    int need = mgr ? mgr->GetStarNeedMoveCount() : -1;
    m_StarCountText->SetText(need == -1 ? "X" : std::to_string(need));
    // The limit belongs to the rating the player still holds.
    if (m_StarCountCaption) m_StarCountCaption->SetText(StarCountCaption(need == -1 ? 0 : mgr->GetStar()));
}

// 3 gives "3 STARS WITHIN", 1 gives the singular "1 STAR WITHIN", and 0 or less gives "OUT OF
// STARS".
std::string MainGamePanel::StarCountCaption(int rating) {
    if (rating <= 0) return "OUT OF STARS";
    return std::to_string(rating) + (rating == 1 ? " STAR WITHIN" : " STARS WITHIN");
}

// A rating of 2 shows the first two images and hides the third. A shorter list or an unset image
// is tolerated.
void MainGamePanel::ShowStar() {
    LevelMgr* mgr = LevelMgr::Instance();
    int rating = mgr ? mgr->GetStar() : 0;
    for (int i = 0; i < 3 && i < static_cast<int>(m_StarImgList.size()); ++i)
        if (m_StarImgList[i]) m_StarImgList[i]->gameObject()->SetActive(i < rating);
}

void MainGamePanel::ShowSwipeTip(bool show) {
    if (m_SwipeTipText) m_SwipeTipText->gameObject()->SetActive(show);
}

void MainGamePanel::ShowTeaching() {
    if (!m_TeachingCard) return;
    LevelMgr* mgr = LevelMgr::Instance();
    // With no level running the card is hidden, so that an earlier level's card does not stay up.
    if (!mgr || !mgr->isLevelRunning()) {
        m_TeachingCard->Hide();
        return;
    }
    m_TeachingCard->Show(TeachingMgr::Instance()->CardsFor(mgr->filledObjConfigList(), mgr->levelMode()));
}

void MainGamePanel::ShowSkip() {
    LevelMgr* mgr = LevelMgr::Instance();
    // The day's level is the same puzzle for everyone that day: it is passed by playing it.
    if (m_SkipLevelBtn) m_SkipLevelBtn->gameObject()->SetActive(!(mgr && mgr->isDailyLevel()));
}

// Passes the level at once when no rewarded ad is ready; otherwise the pass waits for the ad's
// reply and needs it to be a success.
void MainGamePanel::OnSkipLevel() {
    LevelMgr* mgr = LevelMgr::Instance();
    if (mgr && mgr->isDailyLevel()) return;
    // A passed level has nothing left to skip: no second pass, no ad. Nor does a second press while the
    // skip's ad is up ask for another ad, which would cut the first one's reply off.
    if (!mgr || mgr->isLevelPassed()) return;
    // The wait counts only for the level start it was made on, so a flag left from an earlier
    // start does not block this one.
    if (m_SkipAdWaiting && m_SkipAdSerial == mgr->levelSerial()) return;
    GameSDK::AdMgr* ads = GameSDK::AdMgr::Instance();
    if (!ads->IsRewardAdReady()) {
        mgr->OnLevelPassed();
        return;
    }
    AudioMgr::Instance()->PlaySound(Define::SOUND_BUTTON);
    GameSDK::AnalyticsMgr::CustomEvent("SkipRewardAd");
    // Copied into the callback, to be compared with the manager's serial when the ad ends: an ad
    // asked for at serial 7 passes nothing if the manager is at 8 by then.
    const unsigned long serial = mgr->levelSerial();
    m_SkipAdWaiting = true;
    m_SkipAdSerial = serial;
    // The reply may come after the panel is destroyed. The Ref then tests false and only the flag
    // is left alone; the level can still be passed.
    engine::Ref<MainGamePanel> self(this);
    ads->ShowRewardAd([serial, self](const GameSDK::AdShowResult& result) {
        // Cleared before the result is looked at, so that an ad that did not succeed lets the
        // player press again.
        if (self) self->m_SkipAdWaiting = false;
        if (result.result != GameSDK::AdResult::Success) return;
        // The ad may end after the world changed: the level manager may be gone, or another level
        // started meanwhile, which the skip was not for.
        LevelMgr* mgr = LevelMgr::Instance();
        if (mgr && mgr->levelSerial() == serial) mgr->OnLevelPassed(true);
    });
}

void MainGamePanel::OnUndo() {
    // The sound plays only when a move was really taken back.
    if (LevelMgr* mgr = LevelMgr::Instance())
        if (mgr->Undo()) AudioMgr::Instance()->PlaySound(Define::SOUND_BUTTON);
}

void MainGamePanel::OnHint() {
    LevelMgr* mgr = LevelMgr::Instance();
    if (!mgr) return;
    AudioMgr::Instance()->PlaySound(Define::SOUND_BUTTON);
    // Noted together with the request, because Update puts the hint out as soon as the manager's
    // serial differs from this one.
    m_HintPosition = mgr->positionSerial();
    const HintKind hint = mgr->GetHint();
    // While the search is still running, ShowHint lights nothing and this flag makes Update ask
    // again until the answer is there.
    m_HintWanted = hint == HintKind::Pending;
    ShowHint(hint);
}

// Each return of 0 stands for something the next Update would change; infinity means that it would
// change nothing. Keep the tests in step with Update, or a change on screen may be left waiting.
float MainGamePanel::StillFor() const {
    LevelMgr* mgr = LevelMgr::Instance();
    if (!mgr) return std::numeric_limits<float>::infinity();
    if (m_TeachingCard && m_TeachingCard->isWaiting()) return 0.f;
    if (m_CoinText) {
        // The same -1 convention as in SetCoinText, compared with what the line shows now.
        const bool collect = mgr->levelMode() == LevelMode::Collect && mgr->isLevelRunning();
        if ((collect ? mgr->coinCount() : -1) != m_ShownCoins ||
            (collect ? mgr->maxCoinCount() : -1) != m_ShownCoinTotal)
            return 0.f;
    }
    // A new position matters only if a hint is lit or awaited; otherwise there is nothing to put
    // out, and the stuck test below still decides.
    if (mgr->positionSerial() != m_HintPosition) {
        if (m_HintWanted || m_ShownHint != HintKind::None) return 0.f;
    } else if (m_HintWanted && mgr->GetHint() != HintKind::Pending) {
        return 0.f;
    }
    const bool stuck = mgr->IsStuck() || (m_ShownHint == HintKind::Stuck && !mgr->IsRotating());
    if (stuck != m_StuckShown || (m_StuckText && m_StuckText->gameObject()->activeSelf() != stuck)) return 0.f;
    return std::numeric_limits<float>::infinity();
}

// The hint is settled before the stuck cue, because the cue also depends on the hint shown. When a
// move clears a Stuck hint, the cue is judged without it in the same pass.
void MainGamePanel::Update() {
    LevelMgr* mgr = LevelMgr::Instance();
    if (!mgr) return;
    if (m_TeachingCard) m_TeachingCard->WhileAway();
    SetCoinText();
    // A hint belongs to the position it was asked on: any move, undo or start puts it out.
    if (mgr->positionSerial() != m_HintPosition) {
        m_HintWanted = false;
        ShowHint(HintKind::None);
    } else if (m_HintWanted && mgr->GetHint() != HintKind::Pending) {
        m_HintWanted = false;
        ShowHint(mgr->GetHint());
    }
    // The cue shows when the manager reports a stuck level, or when the hint asked for came back
    // as Stuck and the board is not turning.
    ShowStuckCue(mgr->IsStuck() || (m_ShownHint == HintKind::Stuck && !mgr->IsRotating()));
}

void MainGamePanel::ShowHint(HintKind hint) {
    // Pending has no button to light, so it is shown as None. Stuck lights no turn button either,
    // but it is kept as the shown hint for the stuck cue.
    if (hint == HintKind::Pending) hint = HintKind::None;
    // Update may call this with the hint already shown; returning here keeps a running glow from
    // starting over.
    if (hint == m_ShownHint) return;
    m_ShownHint = hint;
    SetGlow(m_ClockwiseGlow, hint == HintKind::Clockwise);
    SetGlow(m_UnclockwiseGlow, hint == HintKind::CounterClockwise);
    SetGlow(m_FlipGlow, hint == HintKind::Half);
}

void MainGamePanel::ShowStuckCue(bool show) {
    // The text's real state is compared as well as the flag, so a text that the template left
    // visible is hidden by the first call with false, although the flag is false already.
    if (show == m_StuckShown && m_StuckText && m_StuckText->gameObject()->activeSelf() == show) return;
    m_StuckShown = show;
    if (m_StuckText) m_StuckText->gameObject()->SetActive(show);
    SetGlow(m_UndoGlow, show);
    SetGlow(m_RestartGlow, show);
}

void MainGamePanel::SetGlow(engine::Image* glow, bool on) {
    if (!glow) return;
    engine::GameObject* go = glow->gameObject();
    // The breath loops without end, so it must be stopped before the halo is hidden or a new
    // breath starts; otherwise two would pull at the same scale. The reset to 1 follows because
    // the old breath may have stopped anywhere up to 1.18.
    engine::KillTweensOf(*go);
    go->transform().SetLocalScale(1);
    go->SetActive(on);
    if (!on) return;
    // A slow breath draws the eye without hiding the button.
    auto breath = engine::Sequence(*go);
    breath->Append(engine::DOScale(go->transform(), GLOW_SCALE, GLOW_STEP));
    breath->Append(engine::DOScale(go->transform(), 1, GLOW_STEP));
    // -1 repeats until KillTweensOf above ends it; one breath out and back takes two steps of
    // 0.35.
    breath->SetLoops(-1);
}

// Only starts the wipe, handing this panel over as the one to call back; the change of screen
// happens in OnCalled.
void MainGamePanel::OnHome() {
    AudioMgr::Instance()->PlaySound(Define::SOUND_BUTTON);
    UIMgr::Instance()->OpenPanel(UIId::UIClipPanel, {AsClipCaller()});
}

void MainGamePanel::OnCalled() {
    LevelMgr* mgr = LevelMgr::Instance();
    // Without a level manager the chapter is worked out from level 0.
    int chapter = mgr ? mgr->GetHomeChapter() : LevelMgr::GetChaperByLevel(0);
    // The chapter must be passed as an int, the type LevelSelectPanel::OnOpen looks for. This
    // panel does not close itself here, unlike the level-passed panel.
    UIMgr::Instance()->OpenPanel(UIId::LevelSelectPanel, {chapter});
}
