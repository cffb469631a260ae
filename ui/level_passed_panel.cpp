#include "ui/level_passed_panel.h"

#include "assets/audio_mgr.h"
#include "board/daily_mgr.h"
#include "board/define.h"
#include "board/level_mgr.h"
#include "board/share_code.h"
#include "engine/ref.h"
#include "engine/share.h"
#include "engine/tween.h"
#include "frame/log.h"
#include "tables/td_level_table.h"
#include "ui/ui_mgr.h"

void LevelPassedPanel::OnInit() {
    PanelBase::OnInit();
    InitUI();
}

void LevelPassedPanel::InitUI() {
    if (m_HomeBtn)
        m_HomeBtn->onClick.AddListener([this] {
            AudioMgr::Instance()->PlaySound(Define::SOUND_BUTTON);
            m_GoNext = false;
            UIMgr::Instance()->OpenPanel(UIId::UIClipPanel, {AsClipCaller()});
        });
    if (m_NextBtn)
        m_NextBtn->onClick.AddListener([this] {
            AudioMgr::Instance()->PlaySound(Define::SOUND_BUTTON);
            m_GoNext = NextLevel() != 0 || LeadsToEnding();
            UIMgr* ui = UIMgr::Instance();
            // A second press while the wipe runs changes nothing: one wipe, one level.
            if (ui->IsPanelOpened(UIId::UIClipPanel) || ui->IsPanelLoading(UIId::UIClipPanel)) return;
            ui->OpenPanel(UIId::UIClipPanel, {AsClipCaller()});
        });
    if (m_RestartBtn)
        m_RestartBtn->onClick.AddListener([this] {
            AudioMgr::Instance()->PlaySound(Define::SOUND_BUTTON);
            if (LevelMgr* mgr = LevelMgr::Instance()) mgr->StartLevel(mgr->GetLevel());
            CloseSelfPanel();
        });
    if (m_ShareBtn) {
        m_ShareBtn->gameObject()->SetActive(!SharedCode().empty());
        m_ShareBtn->onClick.AddListener([this] { OnShare(); });
    }
    LevelMgr* mgr = LevelMgr::Instance();
    if (m_TitleText && mgr) {
        if (mgr->dailyDay())
            m_TitleText->SetText(DailyMgr::DayTitle(*mgr->dailyDay(), DailyClock::Today()) + " passed!");
        else
            m_TitleText->SetText(mgr->isSharedLevel() ? std::string("Shared level passed!")
                                                      : "Level " + std::to_string(mgr->GetLevel()) + " passed!");
    }
    // Nothing follows the day's level but tomorrow's.
    if (m_NextBtn && mgr && mgr->isDailyLevel()) m_NextBtn->gameObject()->SetActive(false);
    PlayStars();
}

void LevelPassedPanel::PlayStars() {
    LevelMgr* mgr = LevelMgr::Instance();
    int rating = mgr ? mgr->GetStar() : 0;
    for (int i = 0; i < 3 && i < static_cast<int>(m_StarList.size()); ++i) {
        engine::GameObject* star = m_StarList[i];
        if (!star) continue;
        if (i >= rating) {
            star->SetActive(false);
            continue;
        }
        star->transform().SetLocalScale(STAR_START_SCALE);
        star->SetActive(false);
        // Bound to the panel: a panel closed early takes the pending steps with it.
        engine::Ref<engine::GameObject> target = star;
        auto seq = engine::Sequence(*gameObject());
        seq->AppendInterval((i + 1) * STAR_INTERVAL);
        seq->AppendCallback([target] {
            if (target) target->SetActive(true);
        });
        auto pop = engine::DOScale(star->transform(), 1, STAR_POP);
        pop->SetEase(engine::Ease::InBack);
        seq->Append(pop);
    }
}

int LevelPassedPanel::NextLevel() {
    LevelMgr* mgr = LevelMgr::Instance();
    // A shared level stands apart from the table: what follows it is the player's own selection.
    if (!mgr || mgr->isSharedLevel() || mgr->isDailyLevel()) return 0;
    int next = mgr->GetLevel() + 1;
    if (next > Define::MAX_LEVEL) return 0;
    // A table without that row (a shortened one) has nothing to go on to.
    for (const auto& row : TDLevelTable::dataList())
        if (row && row->levelID() == next) return next;
    return 0;
}

bool LevelPassedPanel::LeadsToEnding() {
    LevelMgr* mgr = LevelMgr::Instance();
    return mgr && !mgr->isSharedLevel() && mgr->GetLevel() == Define::MAX_LEVEL;
}

std::string LevelPassedPanel::SharedCode() {
    LevelMgr* mgr = LevelMgr::Instance();
    // A shared level, or the level of the day: both travel as a code.
    const LevelLayout* level = mgr ? (mgr->sharedLevel() ? mgr->sharedLevel() : mgr->dailyLevel()) : nullptr;
    return level ? ShareCode::EncodeLevel(*level) : std::string();
}

std::string LevelPassedPanel::ShareLink(const std::string& pageAddress, const std::string& code) {
    // The address as the page stands, less anything after a '#' (the code it was opened with).
    return pageAddress.substr(0, pageAddress.find('#')) + "#play=" + code;
}

void LevelPassedPanel::OnShare() {
    const std::string code = SharedCode();
    if (code.empty()) return;
    AudioMgr::Instance()->PlaySound(Define::SOUND_BUTTON);
    const std::string link = s_PageAddress.empty() ? code : ShareLink(s_PageAddress, code);
    const engine::ShareResult result =
        engine::Share::Offer("Quarter Turn", "Can you pass this Quarter Turn level?", link, link);
    GameFrame::Log::i(result == engine::ShareResult::Failed ? "Share: no way to hand the level on here"
                                                            : "Share: " + link);
    if (engine::Text* label =
            m_ShareBtn ? m_ShareBtn->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr)
        label->SetText(result == engine::ShareResult::Copied ? COPIED_LABEL : SHARE_LABEL);
}

void LevelPassedPanel::OnCalled() {
    LevelMgr* mgr = LevelMgr::Instance();
    if (m_GoNext && LeadsToEnding()) {
        UIMgr::Instance()->OpenPanel(UIId::EndingPanel);
        CloseSelfPanel();
        return;
    }
    if (m_GoNext && mgr) {
        int next = NextLevel();
        if (next != 0) {
            // The in-game panel stays open underneath and hears the new level through the bus.
            mgr->StartLevel(next);
            CloseSelfPanel();
            return;
        }
    }
    int chapter = mgr ? mgr->GetHomeChapter() : LevelMgr::GetChaperByLevel(0);
    UIMgr::Instance()->OpenPanel(UIId::LevelSelectPanel, {chapter});
    CloseSelfPanel();
}
