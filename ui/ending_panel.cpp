/*
 * Fills in the ending panel's title and star total, and wires its home button back to the level
 * selection.
 */
#include "ui/ending_panel.h"

#include "assets/audio_mgr.h"
#include "board/define.h"
#include "board/level_mgr.h"
#include "save/game_data_mgr.h"
#include "ui/ui_mgr.h"

void EndingPanel::OnInit() {
    PanelBase::OnInit();
    if (m_TitleText) m_TitleText->SetText(TITLE);
    GameData* data = GameDataMgr::Instance()->GetGameData();
    // Without a save the line shows 0 stars.
    if (m_StarText) m_StarText->SetText(StarLine(data ? data->StarTotal() : 0));
    if (m_HomeBtn)
        m_HomeBtn->onClick.AddListener([this] {
            AudioMgr::Instance()->PlaySound(Define::SOUND_BUTTON);
            UIMgr::Instance()->OpenPanel(UIId::LevelSelectPanel, {Define::MAX_CHAPTER});
            CloseSelfPanel();
        });
}

std::string EndingPanel::StarLine(int stars) {
    // The maximum is full stars on every level: 20 levels of 3 would read "of 60".
    return "Stars " + std::to_string(stars) + " of " + std::to_string(Define::MAX_LEVEL * GameData::MAX_STAR);
}
