/*
 * Draws one level tile from the level table, the saved progress and the playability check, and
 * starts its level on a tap. Refresh works out m_IsEnabled and m_Unplayable, which OnClick then
 * reads, so it has to run after the level number is final; until then the tile counts as disabled.
 * A tap on an enabled tile only opens the circle wipe with this button as its caller. The level
 * itself starts later, when the wipe calls back through OnCalled.
 */
#include "ui/btn_level.h"

#include <stdexcept>

#include "assets/audio_mgr.h"
#include "board/define.h"
#include "board/level_mgr.h"
#include "board/level_playability.h"
#include "frame/log.h"
#include "frame/quoted.h"
#include "frame/string_helper.h"
#include "save/game_data_mgr.h"
#include "tables/td_level_table.h"
#include "ui/ui_mgr.h"

namespace {

constexpr engine::Color NUMBER_INK = engine::Color::Hex(0x3d2c5e);
// Pale lilac on the plum of a locked tile: dimmed, yet readable (about 6:1).
constexpr engine::Color LOCKED_INK = engine::Color::Hex(0xe3d9f5);

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void BtnLevel::Refresh() {
    // Lets the tile be tapped again, since OnClick sets this and nothing else clears it.
    m_IsClicked = false;
    gameObject()->SetName(ObjectName(m_Level));
    if (m_UIText) m_UIText->SetText(std::to_string(m_Level));

    m_Btn = gameObject()->GetComponent<engine::Button>();
    if (engine::Button* btn = m_Btn.get()) {
        // Refresh may run more than once; without clearing first, one tap would call OnClick
        // several times.
        btn->onClick.RemoveAllListeners();
        btn->onClick.AddListener([this] { OnClick(); });
    }

    // The shipped levels decide what each button shows, so the selection always matches them.
    for (const auto& row : TDLevelTable::dataList())
        if (row && row->levelID() == m_Level) {
            // A mode the game does not know keeps the page's own drawing rather than break the page.
            try {
                m_LevelMode = GameFrame::StringHelper::ParseStringToEnum<LevelMode>(row->levelMode());
            } catch (const std::invalid_argument&) {
                // The parse threw before the assignment, so m_LevelMode still holds the template's
                // value.
                GameFrame::Log::w("Level " + std::to_string(m_Level) + " has the unknown mode '" +
                                  GameFrame::Quoted(row->levelMode()) + "'; its button keeps the page's drawing");
            }
            break;
        }

    GameData* data = GameDataMgr::Instance()->GetGameData();
    // Without a save nothing counts as passed, which leaves level 1 as the next one.
    int highest = data ? data->GetLevel() : 0;
    const LevelData* record = data ? data->GetLevelData(m_Level) : nullptr;
    int stars = record ? record->star : 0;
    for (size_t i = 0; i < m_StarList.size(); ++i) Show(m_StarList[i], static_cast<int>(i) < stars);

    // A broken level shows as such whatever the progress, so the player is not left waiting for it.
    m_Unplayable = LevelPlayability::ReasonFor(m_Level);
    const bool unplayable = !m_Unplayable.empty();
    // With highest at 4, levels 1 to 4 are passed, 5 is next and 6 onwards are locked. An
    // unplayable level is locked and never next.
    bool locked = unplayable || m_Level > highest + 1, next = !unplayable && m_Level == highest + 1;
    m_IsEnabled = !locked;
    std::string face = locked ? m_DisableSprite : next ? m_CurrentSprite : m_EnableSprite;
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->SetSprite(face);
    bool numberShown = !next;
    for (auto* slot : m_StarSlotList) Show(slot, !locked && !next);
    Show(m_LockImg, locked && !unplayable);
    Show(m_UnplayableMark, unplayable);
    // The stars were lit from the record above, so a level passed earlier must have them hidden
    // again here.
    if (unplayable)
        for (auto* star : m_StarList) Show(star, false);
    Show(m_CurrentMark, next);
    if (m_UIText) m_UIText->SetColor(locked ? LOCKED_INK : NUMBER_INK);

    // The door takes the place of the big number, even on a passed or locked tile; the corner
    // number then stands in for it.
    if (m_LevelMode == LevelMode::Escape) {
        numberShown = false;
        Show(m_DoorImg, true);
    } else {
        Show(m_DoorImg, false);
    }
    if (m_UIText) m_UIText->gameObject()->SetActive(numberShown);
    if (m_CornerText) {
        m_CornerText->SetText(std::to_string(m_Level));
        m_CornerText->SetColor(locked ? LOCKED_INK : next ? engine::Color::Hex(0xffffff) : NUMBER_INK);
        m_CornerText->gameObject()->SetActive(!numberShown);
    }
}

void BtnLevel::OnClick() {
    if (!m_Unplayable.empty())
        GameFrame::Log::w("Level " + std::to_string(m_Level) + " cannot be played: " + m_Unplayable);
    if (!m_IsEnabled) return;
    // Stays set until the next Refresh, so further taps during the wipe play the sound but don't
    // open a second wipe.
    if (!m_IsClicked) {
        m_IsClicked = true;
        UIMgr* ui = UIMgr::Instance();
        if (ui->IsPanelOpened(UIId::UIClipPanel)) ui->ClosePanel(UIId::UIClipPanel);
        ui->OpenPanel(UIId::UIClipPanel, {AsClipCaller()});
    }
    AudioMgr::Instance()->PlaySound(Define::SOUND_BUTTON);
}

void BtnLevel::OnCalled() { StartLevel(); }

void BtnLevel::StartLevel() {
    int level = m_Level;
    if (LevelMgr* mgr = LevelMgr::Instance())
        mgr->StartLevel(level);
    else
        GameFrame::Log::e("No level manager to start level " + std::to_string(level));
    UIMgr* ui = UIMgr::Instance();
    ui->OpenPanel(UIId::MainGamePanel, {});
    // Destroys this button with its page.
    ui->ClosePanel(UIId::LevelSelectPanel);
}
