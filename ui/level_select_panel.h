// The home screen: five chapter pages of level buttons that the player swipes through, and the
// settings: the sound switch (effects and music together), the music switch and the reduced-motion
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
    // Its keys come as input; else it only follows whether saves fail.
    float StillFor() const override;
    void RefreshMusicBtn();
    void RefreshMotionBtn();

    engine::PageList* scrollSnap() const { return m_ScrollSnap.get(); }

    // --- set by the template ---
    // Shown while sound is off: turns sound and music on.
    engine::Button* m_SoundEnableBtn = nullptr;
    // Shown while sound is on: turns both off.
    engine::Button* m_SoundDisableBtn = nullptr;
    // "Progress could not be saved": hidden while saves go through.
    engine::Text* m_SaveFailedText = nullptr;
    // Shown while music is off: turns music on (effects stay as they are).
    engine::Button* m_MusicEnableBtn = nullptr;
    // Shown while music is on: turns music off.
    engine::Button* m_MusicDisableBtn = nullptr;
    // Shown while motion is full: turns reduced motion on.
    engine::Button* m_MotionReduceBtn = nullptr;
    // Shown while motion is reduced: turns full motion back on.
    engine::Button* m_MotionFullBtn = nullptr;
    // The stars earned over all levels, of all there are to earn.
    engine::Text* m_StarTotalText = nullptr;

    // "12/135": the stars of every passed level added up, of three for each level.
    static std::string StarTotalLine(int stars);
    void RefreshStarTotal();

private:
    void SetSound(bool on);
    void SetMusic(bool on);
    void SetReducedMotion(bool on);

    engine::Ref<engine::PageList> m_ScrollSnap;
};
