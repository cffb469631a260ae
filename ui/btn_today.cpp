/*
 * Runs the button for the level of the day: a tap either starts the circle wipe at once or waits
 * until the level has been made. OnClick sets m_Waiting, and Begin is tried then and again on each
 * Update until the level is there or has failed. Begin swaps m_Waiting for m_IsClicked, and
 * OnCalled starts the level once the wipe calls back. m_Day ties these steps to one day.
 */
#include "ui/btn_today.h"

#include <limits>

#include "assets/audio_mgr.h"
#include "board/daily_mgr.h"
#include "board/define.h"
#include "board/level_mgr.h"
#include "frame/log.h"
#include "save/daily_data_mgr.h"
#include "ui/ui_mgr.h"

std::string BtnToday::StreakText(int streak) {
    if (streak <= 0) return "Start a streak";
    return std::to_string(streak) + (streak == 1 ? " day in a row" : " days in a row");
}

void BtnToday::Start() {
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { OnClick(); });
    }
    Refresh();
}

void BtnToday::Refresh() {
    m_Day = DailyClock::Today();
    DailyMgr::Instance()->Prepare(m_Day);
    const DailyData* record = DailyDataMgr::Instance()->GetDailyData();
    const DayData* today = record ? record->GetDayData(m_Day) : nullptr;
    for (size_t i = 0; i < m_StarList.size(); ++i)
        if (m_StarList[i]) m_StarList[i]->SetActive(today && static_cast<int>(i) < today->star);
    if (!m_StreakText) return;
    // Failure comes first, so it shows even while a tap is still waiting.
    if (DailyMgr::Instance()->HasFailed(m_Day))
        m_StreakText->SetText(NO_LEVEL_TEXT);
    else if (m_Waiting)
        m_StreakText->SetText(MAKING_TEXT);
    else
        m_StreakText->SetText(StreakText(record ? record->Streak(m_Day) : 0));
}

void BtnToday::OnClick() {
    AudioMgr::Instance()->PlaySound(Define::SOUND_BUTTON);
    if (m_IsClicked || m_Waiting) return;
    m_Waiting = true;
    // Shows the waiting text, and also moves m_Day to today, so a tap just after midnight asks for
    // the new day's level.
    Refresh();
    Begin();
}

float BtnToday::StillFor() const {
    // Zero while Update has work to do: a level to await or a new day to show. After the click
    // Update does nothing more, hence infinity.
    if (m_Waiting || (!m_IsClicked && DailyClock::Today() != m_Day)) return 0.f;
    return m_IsClicked ? std::numeric_limits<float>::infinity() : static_cast<float>(DailyClock::SecondsToNextDay());
}

void BtnToday::Update() {
    // Midnight UTC brings a new day's level, also to a selection left open.
    if (DailyClock::Today() != m_Day && !m_IsClicked) {
        // Drops a tap that was waiting for the old day's level; the player has to tap again for
        // the new one.
        m_Waiting = false;
        Refresh();
    }
    if (m_Waiting) Begin();
}

void BtnToday::Begin() {
    DailyMgr* daily = DailyMgr::Instance();
    if (daily->HasFailed(m_Day)) {
        GameFrame::Log::w("There is no level for day " + std::to_string(m_Day));
        m_Waiting = false;
        Refresh();
        return;
    }
    // Not ready yet: m_Waiting stays set, so the next Update tries again.
    if (!daily->LevelOf(m_Day)) return;
    m_Waiting = false;
    // From here Update leaves m_Day alone, so a midnight during the wipe can't change which level
    // OnCalled starts.
    m_IsClicked = true;
    UIMgr* ui = UIMgr::Instance();
    if (ui->IsPanelOpened(UIId::UIClipPanel)) ui->ClosePanel(UIId::UIClipPanel);
    ui->OpenPanel(UIId::UIClipPanel, {AsClipCaller()});
}

void BtnToday::OnCalled() {
    const DailyLevel* level = DailyMgr::Instance()->LevelOf(m_Day);
    LevelMgr* mgr = LevelMgr::Instance();
    if (level && mgr) {
        GameFrame::Log::i("Playing the level of day " + std::to_string(m_Day));
        mgr->StartDailyLevel(m_Day, level->Read());
    } else {
        GameFrame::Log::e("The level of day " + std::to_string(m_Day) + " is gone");
    }
    UIMgr* ui = UIMgr::Instance();
    ui->OpenPanel(UIId::MainGamePanel, {});
    // Destroys this button with the selection.
    ui->ClosePanel(UIId::LevelSelectPanel);
}
