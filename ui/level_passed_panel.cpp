#include "ui/level_passed_panel.h"

#include "assets/audio_mgr.h"
#include "board/define.h"
#include "board/level_mgr.h"
#include "engine/ref.h"
#include "engine/tween.h"
#include "ui/ui_mgr.h"

void LevelPassedPanel::OnInit() {
    PanelBase::OnInit();
    InitUI();
}

void LevelPassedPanel::InitUI() {
    if (m_HomeBtn)
        m_HomeBtn->onClick.AddListener([this] {
            AudioMgr::Instance()->PlaySound(Define::SOUND_BUTTON);
            UIMgr::Instance()->OpenPanel(UIId::UIClipPanel, {AsClipCaller()});
        });
    if (m_RestartBtn)
        m_RestartBtn->onClick.AddListener([this] {
            AudioMgr::Instance()->PlaySound(Define::SOUND_BUTTON);
            if (LevelMgr* mgr = LevelMgr::Instance()) mgr->StartLevel(mgr->GetLevel());
            CloseSelfPanel();
        });
    if (m_TitleText)
        if (LevelMgr* mgr = LevelMgr::Instance())
            m_TitleText->SetText("Level " + std::to_string(mgr->GetLevel()) + " passed!");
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

void LevelPassedPanel::OnCalled() {
    LevelMgr* mgr = LevelMgr::Instance();
    int level = mgr ? mgr->GetLevel() : 0;
    int chapter = LevelMgr::GetChaperByLevel(level);
    UIMgr::Instance()->OpenPanel(UIId::LevelSelectPanel, {chapter});
    CloseSelfPanel();
}
