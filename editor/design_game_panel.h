// The level editor's screen: a palette of piece kinds (and the eraser), buttons that turn and flip the
// board, one button that switches between editing and play-testing, and one that switches the level's
// mode between Escape and Collect. Play-testing shows what the checker proves of the layout. A palette button hands the
// pointer a marker with the kind's picture; a left click on a cell places that kind there (or erases
// the cell), as often as wanted; a right click puts the marker away.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "board/filled_obj_type.h"
#include "board/hint_search.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "frame/event_system.h"
#include "ui/panel_base.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class DesignGamePanel : public PanelBase {
public:
    static constexpr const char* MARKER_TEMPLATE = "FilledObjBtn";
    static constexpr const char* PLAY_LABEL = "PLAY";
    static constexpr const char* EDITOR_LABEL = "EDITOR";
    // Codes longer than this are shown cut, ending in "...", so that the line fits a narrow phone too;
    // the clipboard and the log have them whole.
    static constexpr size_t SHARE_CODE_SHOWN = 32;
    // Held sideways the words stand in a narrower column beside the board.
    static constexpr size_t SHARE_CODE_SHOWN_SIDEWAYS = 20;
    // A finger held this long without moving puts the marker away, as the right button does.
    static constexpr float LONG_PRESS_TIME = 0.5f;
    // A touch that strays further than this (screen pixels) is a swipe, not a tap.
    static constexpr float TAP_SLOP = 24;
    static constexpr const char* ESCAPE_LABEL = "ESCAPE";
    static constexpr const char* COLLECT_LABEL = "COLLECT";
    // Shown while play-testing when no way is left to pass the layout.
    // Characters in a row of the checker's line and the stuck line: at a size a small phone shows
    // readably, a row of this many stays on its screen.
    static constexpr size_t PROOF_WIDTH = 34, PROOF_WIDTH_SIDEWAYS = 17;
    static constexpr const char* STUCK_LINE = "The way is closed: undo, or edit the level";

    DesignGamePanel() : PanelBase(UIId::DesignGamePanel) {}

    void OnInit() override;
    void OnOpen(const PanelArgs& args) override;
    void OnClose() override;
    void Update() override;
    // Still while the mode's label, the words, the play-test's hint and stuck cue and the marker are
    // what Update would leave them, and no finger is down (a held one becomes a long press).
    float StillFor() const override;
    void OnDestroy() override;

    void RegisterEvent();
    void UnregisterEvent();
    void HandleEvent(int key, const GameFrame::EventParam& param);
    void InitUI();

    void EnterPlayMode();
    void EnterEditorMode();
    void SpawnUIItem();
    // Escape becomes Collect and back; shown on the mode button.
    void SwitchLevelMode();

    // Set by the template.
    engine::Ref<engine::GameObject> m_PlayModeObj;
    engine::Ref<engine::GameObject> m_DesignModeObj;
    engine::Ref<engine::Button> m_ClockwiseBtn;
    engine::Ref<engine::Button> m_UnclockwiseBtn;
    engine::Ref<engine::Button> m_FlipBtn;
    engine::Ref<engine::Button> m_PlayBtn;
    engine::Ref<engine::Button> m_ModeBtn;
    engine::Ref<engine::Text> m_ProofText;
    std::vector<engine::Ref<engine::Button>> m_FilledObjBtnList;
    // Shows the level's share code while play-testing.
    engine::Ref<engine::Text> m_ShareCodeText;
    // Play-testing has undo and hints as a level has, and the same stuck cue.
    engine::Ref<engine::Button> m_UndoBtn;
    engine::Ref<engine::Button> m_HintBtn;
    engine::Ref<engine::Text> m_StuckText;
    engine::Ref<engine::Image> m_ClockwiseGlow;
    engine::Ref<engine::Image> m_UnclockwiseGlow;
    engine::Ref<engine::Image> m_FlipGlow;
    engine::Ref<engine::Image> m_UndoGlow;

    bool isEditing() const { return m_IsEditing; }
    FilledObjType itemObjType() const { return m_ItemObjType; }
    engine::RectTransform* itemObjRt() const { return m_ItemObjRt.get(); }
    std::string playLabel() const;
    HintKind shownHint() const { return m_ShownHint; }
    bool isStuckCueShown() const { return m_StuckShown; }
    std::string modeLabel() const;

private:
    // The checker's line, the share code and the stuck line, in rows for the way the screen is held.
    void ShowWords();
    void DropMarker();
    void SetPlayLabel(const std::string& text);
    void ShowLevelMode();
    void OnHint();
    void ShowHint(HintKind hint);
    void ShowStuckCue(bool show);
    // Keeps the hint and the stuck cue in step with the play-test's position.
    void UpdatePlayCues();

    engine::Ref<engine::RectTransform> m_ItemObjRt;
    FilledObjType m_ItemObjType = FilledObjType::None;
    bool m_IsEditing = true;
    bool m_Sideways = false;
    std::string m_Proof, m_ShareCode;
    bool m_Registered = false;
    // The frame the marker was taken: the press that chose it is no click on the board.
    long m_MarkerFrame = -1;
    // The finger being followed: a tap places like the left button, a long press drops the marker.
    void FollowTouch(engine::Vec2& pointer, bool& place, bool& dismiss);
    // Where the marker follows with no finger down: the mouse, or where the last finger lifted.
    engine::Vec2 RestingPointer() const;
    struct TouchTrack {
        int finger = 0;
        engine::Vec2 start;
        double startTime = 0;
        bool overUi = false;  // began on a button or the palette: the UI takes it
        bool spent = false;   // moved too far, or already taken as a long press
    };
    std::optional<TouchTrack> m_Touch;
    HintKind m_ShownHint = HintKind::None;
    bool m_HintWanted = false;
    unsigned long m_HintPosition = 0;
    bool m_StuckShown = false;
    // Where the last finger was, and the mouse then: the marker stays there after the finger lifts.
    std::optional<engine::Vec2> m_FingerAt;
    engine::Vec2 m_MouseAtLift;
};
