// Shown over the in-game panel when a level is passed: the earned stars pop in one after another; the
// player goes on to the next level or home through one circle wipe, or plays the level again at once.
// After the last level (or a level that has no next one) Next leads home as well.
#pragma once
#include <string>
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
    static constexpr const char* SHARE_LABEL = "Share";
    static constexpr const char* COPIED_LABEL = "Copied";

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
    // Shown on a shared level's panel only: hands the level on.
    engine::Button* m_ShareBtn = nullptr;

    // The level Next starts, or 0 when Next leads back to the level selection.
    static int NextLevel();
    // Next after the game's last level leads to the ending.
    static bool LeadsToEnding();
    // A shared level's code as the passed panel hands it on ("" for a level of the table).
    static std::string SharedCode();
    // The link that opens a shared level in the browser: the page's address with #play= and the code.
    static std::string ShareLink(const std::string& pageAddress, const std::string& code);
    // The Share button's doing: the share sheet or the clipboard, and a word on the button saying so.
    void OnShare();
    // Where the page lives, for the links it shares; empty where there is no page (the desktop
    // program, which copies the bare code: `--play CODE` opens it).
    static void SetPageAddress(std::string address) { s_PageAddress = std::move(address); }

private:
    void PlayStars();

    // What the wipe's covered screen switches to: the next level, or else the level selection.
    bool m_GoNext = false;
    static inline std::string s_PageAddress;
};
