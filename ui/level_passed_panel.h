// Shown over the in-game panel when a level is passed: the earned stars pop in one after another; the
// player goes on to the next level or home through one circle wipe, or plays the level again at once.
// After the last level (or a level that has no next one) Next leads home as well.
#pragma once
#include <vector>

#include "board/level_mgr.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/panel_base.h"
#include "ui/ui_clip_callback_adapter.h"

class LevelPassedPanel : public PanelBase, public UIClipCallbackAdapter {
public:
    static constexpr float STAR_INTERVAL = LevelMgr::STAR_REVEAL_INTERVAL;
    static constexpr float STAR_POP = LevelMgr::STAR_REVEAL_POP;
    static constexpr float STAR_START_SCALE = 2;

    LevelPassedPanel() : PanelBase(UIId::LevelPassedPanel) {}

    void OnInit() override;
    void OnCalled() override;
    void InitUI();

    // --- set by the template ---
    std::vector<engine::GameObject*> m_StarList;
    engine::Button* m_HomeBtn = nullptr;
    engine::Button* m_RestartBtn = nullptr;
    // On to the next level through one wipe.
    engine::Button* m_NextBtn = nullptr;
    // The headline naming the passed level.
    engine::Text* m_TitleText = nullptr;

    // The level Next starts, or 0 when Next leads back to the level selection.
    static int NextLevel();

private:
    void PlayStars();

    // What the wipe's covered screen switches to: the next level, or else the level selection.
    bool m_GoNext = false;
};
