// The home screen: five chapter pages of level buttons that the player swipes through, and the sound
// switch. Opened with the chapter to show; the first opening also removes the start-up logo.
#pragma once
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/page_list.h"
#include "engine/ui/text.h"
#include "ui/panel_base.h"

class LevelSelectPanel : public PanelBase {
public:
    LevelSelectPanel() : PanelBase(UIId::LevelSelectPanel) {}

    void OnInit() override;
    void OnOpen(const PanelArgs& args) override;
    void InitUI();
    void RefreshSoundBtn();
    // Shows the save notice while the player's progress cannot be written.
    void Update() override;

    engine::PageList* scrollSnap() const { return m_ScrollSnap.get(); }

    // --- set by the template ---
    // Shown while sound is off: turns sound and music on.
    engine::Button* m_SoundEnableBtn = nullptr;
    // Shown while sound is on: turns both off.
    engine::Button* m_SoundDisableBtn = nullptr;
    // "Progress could not be saved": hidden while saves go through.
    engine::Text* m_SaveFailedText = nullptr;

private:
    void SetSound(bool on);

    engine::Ref<engine::PageList> m_ScrollSnap;
};
