// One level button of the level selection. It draws its level as passed (with its stars), next (the
// highlighted face) or locked, with a door on levels won by reaching the door, and starts its level
// through the circle wipe.
#pragma once
#include <string>
#include <vector>

#include "board/level_mode.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/ui_clip_callback_adapter.h"

class BtnLevel : public engine::Component, public UIClipCallbackAdapter {
public:
    // The object name of level n's button, which the script harness presses.
    static std::string ObjectName(int level) { return "BtnLevel_" + std::to_string(level); }

    int Level() const { return m_Level; }
    void SetLevel(int level) { m_Level = level; }

    // Redraws the button from the saved progress and wires its click.
    void Refresh();
    void OnClick();
    void OnCalled() override;
    void StartLevel();

    bool isEnabled() const { return m_IsEnabled; }
    // The level's row cannot be played (no hero, pieces that do not fit, ...): shown, never started.
    bool isUnplayable() const { return !m_Unplayable.empty(); }
    bool isClicked() const { return m_IsClicked; }
    LevelMode levelMode() const { return m_LevelMode; }
    engine::Button* button() const { return m_Btn.get(); }

    // --- set by the page template ---
    // The number within the page (1 to 9) until the page adds its chapter's offset.
    int m_Level = 1;
    // The template's guess; the level table's mode wins when the table has the level.
    LevelMode m_LevelMode = LevelMode::Collect;
    engine::Text* m_UIText = nullptr;
    engine::GameObject* m_DoorImg = nullptr;
    std::string m_EnableSprite, m_DisableSprite, m_CurrentSprite;
    std::vector<engine::GameObject*> m_StarList;
    // Beyond the plain faces: empty star slots of a passed level, the lock of a locked one and the
    // badge that marks the next level.
    std::vector<engine::GameObject*> m_StarSlotList;
    engine::GameObject* m_LockImg = nullptr;
    engine::GameObject* m_CurrentMark = nullptr;
    // A small number in the corner, kept on every face: door tiles show no big number.
    engine::Text* m_CornerText = nullptr;
    // "Can't play": shown instead of the stars and the lock on a level that cannot be played.
    engine::GameObject* m_UnplayableMark = nullptr;

private:
    bool m_IsClicked = false;
    bool m_IsEnabled = false;
    std::string m_Unplayable;  // why the level cannot be played; empty when it can
    engine::Ref<engine::Button> m_Btn;
};
