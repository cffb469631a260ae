#include "ui/level_passed_panel.h"

#include "assets/audio_mgr.h"
#include "board/define.h"
#include "board/level_mgr.h"
#include "engine/ref.h"
#include "engine/tween.h"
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
            m_GoNext = NextLevel() != 0;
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
    if (m_TitleText)
        if (LevelMgr* mgr = LevelMgr::Instance())
            m_TitleText->SetText(mgr->isSharedLevel() ? std::string("Shared level passed!")
                                                      : "Level " + std::to_string(mgr->GetLevel()) + " passed!");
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
    if (!mgr || mgr->isSharedLevel()) return 0;
    int next = mgr->GetLevel() + 1;
    if (next > Define::MAX_LEVEL) return 0;
    // A table without that row (a shortened one) has nothing to go on to.
    for (const auto& row : TDLevelTable::dataList())
        if (row && row->levelID() == next) return next;
    return 0;
}

void LevelPassedPanel::OnCalled() {
    LevelMgr* mgr = LevelMgr::Instance();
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
