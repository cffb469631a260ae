// The screen over the board while a level is played: level label, move counter, the move budget of the
// star rating still within reach, the rating and the star pick-ups; buttons to turn (left, right, half
// a turn), restart, undo, ask for a hint, skip the level after a rewarded ad, and go home through the
// circle wipe. A hint lights up the turn button to press; once the way to the pass is closed the undo
// and restart buttons glow and one line says so. Opened at the first level start and never closed;
// later level starts reach it through the event bus.
#pragma once
#include <string>
#include <vector>

#include "board/hint_search.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frame/on_event.h"
#include "ui/panel_base.h"
#include "ui/ui_clip_callback_adapter.h"

class TeachingCard;

class MainGamePanel : public PanelBase, public UIClipCallbackAdapter {
public:
    static constexpr float PULSE_SCALE = 1.3f;
    static constexpr float PULSE_STEP = 0.1f;
    // The level label of a level that came as a share code.
    static constexpr const char* SHARED_LEVEL_TEXT = "Shared level";
    static constexpr int SHARED_TITLE_SIZE = 48;
    static constexpr float GLOW_SCALE = 1.18f;
    static constexpr float GLOW_STEP = 0.35f;
    static constexpr const char* STUCK_LINE = "The way is closed: undo or restart";

    MainGamePanel() : PanelBase(UIId::MainGamePanel) {}

    void OnInit() override;
    void OnClose() override;
    void OnDestroy() override;
    void OnCalled() override;
    void Update() override;
    // Still while the counters, the hint and the stuck cue show what the level says (as Update
    // would leave them) and no teaching card waits for a turn to end.
    float StillFor() const override;

    void RegisterEvent();
    void UnregisterEvent();
    void InitUI();
    void HandleEvent(int key, const GameFrame::EventParam& param);

    void SetLevelText(int level);
    void SetStarText(int star);
    // "Coins 1/3" in a Collect level (picked up / in the layout); hidden in an Escape level.
    void SetCoinText();
    static std::string CoinLine(int picked, int total);
    void SetMoveCountText();
    void SetStarCountText();
    // The caption over the move limit for a rating still in reach (0: none is).
    static std::string StarCountCaption(int rating);
    void ShowStar();
    void ShowSwipeTip(bool show);
    // Puts up the teaching cards of the level just started, if it brings something new.
    void ShowTeaching();

    void OnSkipLevel();
    // The skip button shows on every level but the level of the day.
    void ShowSkip();
    void OnHome();
    void OnUndo();
    void OnHint();

    // The hint on screen (None when nothing is lit) and whether the stuck cue shows.
    HintKind shownHint() const { return m_ShownHint; }
    bool isStuckCueShown() const { return m_StuckShown; }

    // --- set by the template ---
    engine::Text* m_LevelText = nullptr;
    engine::Text* m_StarText = nullptr;
    // The goal of a Collect level and how far the player is with it.
    engine::Text* m_CoinText = nullptr;
    engine::Text* m_MoveCountText = nullptr;
    engine::Text* m_StarCountText = nullptr;
    // Says what the move limit buys: "3 STARS WITHIN" the number below it, down to "OUT OF STARS".
    engine::Text* m_StarCountCaption = nullptr;
    engine::Button* m_HomeBtn = nullptr;
    engine::Button* m_RestartBtn = nullptr;
    engine::Button* m_ClockwiseBtn = nullptr;
    engine::Button* m_UnclockwiseBtn = nullptr;
    engine::Button* m_FlipBtn = nullptr;
    engine::Button* m_SkipLevelBtn = nullptr;
    std::vector<engine::Image*> m_StarImgList;
    engine::Text* m_SwipeTipText = nullptr;
    // Introduces what a level shows for the first time; hidden otherwise.
    TeachingCard* m_TeachingCard = nullptr;
    engine::Button* m_UndoBtn = nullptr;
    engine::Button* m_HintBtn = nullptr;
    engine::Text* m_StuckText = nullptr;
    // Halos behind the buttons that a hint or the stuck cue lights up.
    engine::Image* m_ClockwiseGlow = nullptr;
    engine::Image* m_UnclockwiseGlow = nullptr;
    engine::Image* m_FlipGlow = nullptr;
    engine::Image* m_UndoGlow = nullptr;
    engine::Image* m_RestartGlow = nullptr;

    // Lights a halo with a slow breath, or puts it out (the editor's play-test lights its own the same way).
    static void SetGlow(engine::Image* glow, bool on);

private:
    void ShowHint(HintKind hint);
    void ShowStuckCue(bool show);

    bool m_Registered = false;
    // A skip's ad is up for the level start with this serial: more presses wait for its end.
    bool m_SkipAdWaiting = false;
    unsigned long m_SkipAdSerial = 0;
    HintKind m_ShownHint = HintKind::None;
    // A hint asked for while the search still runs shows as soon as it is known.
    bool m_HintWanted = false;
    bool m_StuckShown = false;
    // The level manager's position serial the hint belongs to.
    unsigned long m_HintPosition = 0;
    // What the coin line shows, so that it is set only when a coin is picked up or a level starts.
    int m_LevelFontSize = 0;
    int m_ShownCoins = -1, m_ShownCoinTotal = -1;
};
