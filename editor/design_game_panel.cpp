/*
 * Runs the level editor's screen, which switches between editing a board and play-testing it.
 * Button clicks go to LevelDesignMgr, looked up afresh when needed and allowed to be absent, while
 * the panel keeps what is shown: the marker in hand, the hint, the stuck cue and the words. Each
 * Update brings the labels and cues in line with the manager, merges mouse and touch into one
 * pointer with a place or dismiss action, then moves the marker and acts on the cell beneath it.
 * StillFor repeats Update's tests without changing anything, to tell whether another frame is
 * needed, so the two must change together.
 */
#include "editor/design_game_panel.h"

#include <limits>

#include "editor/filled_obj_btn.h"
#include "editor/level_design_mgr.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/orientation_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "engine/world.h"
#include "frame/event_id.h"
#include "frame/on_event.h"
#include "frame/word_wrap.h"
#include "ui/logo_panel.h"
#include "ui/main_game_panel.h"
#include "ui/ui_mgr.h"

using GameFrame::EventId;
using GameFrame::EventSystem;
using GameFrame::OnEvent;

void DesignGamePanel::OnInit() {
    PanelBase::OnInit();
    RegisterEvent();
    InitUI();
}

// The flag keeps a second call from adding the handler twice.
void DesignGamePanel::RegisterEvent() {
    if (m_Registered) return;
    m_Registered = true;
    EventSystem::Instance()->Register(EventId::OnNextLevel, OnEvent::Of(this, &DesignGamePanel::HandleEvent));
}

// Both closing and destroying the panel come here, so the second call has to find the flag down
// and do nothing. The handler is rebuilt from the same object and method that were registered.
void DesignGamePanel::UnregisterEvent() {
    if (!m_Registered) return;
    m_Registered = false;
    EventSystem::Instance()->UnRegister(EventId::OnNextLevel, OnEvent::Of(this, &DesignGamePanel::HandleEvent));
}

void DesignGamePanel::HandleEvent(int /*key*/, const GameFrame::EventParam& /*param*/) {}

void DesignGamePanel::OnClose() {
    PanelBase::OnClose();
    UnregisterEvent();
}

void DesignGamePanel::OnDestroy() { UnregisterEvent(); }

void DesignGamePanel::InitUI() {
    // The manager is looked up at each click, not once here, so a button does nothing while there
    // is none and finds whichever is current later.
    auto design = [] { return LevelDesignMgr::Instance(); };
    if (auto* b = m_ClockwiseBtn.get())
        b->onClick.AddListener([design] {
            if (auto* d = design()) d->RotateGrid(true);
        });
    if (auto* b = m_UnclockwiseBtn.get())
        b->onClick.AddListener([design] {
            if (auto* d = design()) d->RotateGrid(false);
        });
    if (auto* b = m_FlipBtn.get())
        b->onClick.AddListener([design] {
            if (auto* d = design()) d->FlipGrid();
        });
    if (auto* b = m_UndoBtn.get())
        b->onClick.AddListener([design] {
            if (auto* d = design()) d->Undo();
        });
    // The click handlers hold a checked reference instead of a bare this, so a click that arrives
    // after the panel is gone is ignored.
    engine::Ref<DesignGamePanel> self(this);
    if (auto* b = m_HintBtn.get())
        b->onClick.AddListener([self] {
            if (self) self->OnHint();
        });
    if (auto* t = m_StuckText.get()) t->gameObject()->SetActive(false);
    for (const auto& ref : m_FilledObjBtnList) {
        engine::Button* b = ref.get();
        if (!b) continue;
        // The kind is read from the button's component at the click, so a type changed after this
        // wiring is still honoured.
        engine::Ref<FilledObjBtn> kind(b->gameObject()->GetComponent<FilledObjBtn>());
        b->onClick.AddListener([self, kind] {
            if (!self || !kind) return;
            self->m_ItemObjType = kind->type;
            self->SpawnUIItem();
        });
    }
    if (auto* b = m_PlayBtn.get())
        b->onClick.AddListener([self] {
            if (!self) return;
            if (self->m_IsEditing)
                self->EnterPlayMode();
            else
                self->EnterEditorMode();
        });
    if (auto* b = m_ModeBtn.get())
        b->onClick.AddListener([self] {
            if (self) self->SwitchLevelMode();
        });
    if (auto* t = m_ProofText.get()) t->gameObject()->SetActive(false);
    ShowLevelMode();
    ShowWords();
}

void DesignGamePanel::SwitchLevelMode() {
    LevelDesignMgr* design = LevelDesignMgr::Instance();
    if (!design) return;
    design->SetLevelMode(design->levelMode() == LevelMode::Escape ? LevelMode::Collect : LevelMode::Escape);
    ShowLevelMode();
}

void DesignGamePanel::ShowLevelMode() {
    engine::Button* b = m_ModeBtn.get();
    LevelDesignMgr* design = LevelDesignMgr::Instance();
    if (!b || !design) return;
    const char* text = design->levelMode() == LevelMode::Collect ? COLLECT_LABEL : ESCAPE_LABEL;
    // Update calls this each frame; the comparison leaves the text untouched unless the mode has
    // really changed.
    if (auto* label = b->gameObject()->GetComponentInChildren<engine::Text>(true))
        if (label->text() != text) label->SetText(text);
}

// Reads the words off the button itself, not the manager's mode, so it tells what is on screen;
// empty when the button or its label is missing.
std::string DesignGamePanel::modeLabel() const {
    engine::Button* b = m_ModeBtn.get();
    auto* label = b ? b->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
    return label ? label->text() : std::string();
}

void DesignGamePanel::OnOpen(const PanelArgs& args) {
    PanelBase::OnOpen(args);
    // The editor's screen takes the place of the start logo, which would hide the board.
    if (LogoPanel* logo = world().FindObjectOfType<LogoPanel>()) logo->Dismiss();
    LevelDesignMgr* design = LevelDesignMgr::Instance();
    // Without a manager the panel opens in its design layout.
    bool play = design && design->curMode == DesignMode::Play;
    if (auto* go = m_PlayModeObj.get()) go->SetActive(play);
    if (auto* go = m_DesignModeObj.get()) go->SetActive(!play);
}

void DesignGamePanel::EnterPlayMode() {
    m_IsEditing = false;
    if (auto* go = m_DesignModeObj.get()) go->SetActive(false);
    if (auto* go = m_PlayModeObj.get()) go->SetActive(true);
    if (auto* b = m_ModeBtn.get()) b->gameObject()->SetActive(false);
    LevelDesignMgr* design = LevelDesignMgr::Instance();
    if (design) design->OnEnterPlayMode();
    // Both strings are read only after the manager has entered play mode, so whatever it prepares
    // on entry is in them. They are kept in members because ShowWords lays them out again when the
    // screen turns.
    m_ShareCode = design ? design->shareCode() : std::string();
    m_Proof = design ? design->levelProof() : std::string();
    ShowWords();
    if (auto* t = m_ProofText.get()) t->gameObject()->SetActive(true);
    SetPlayLabel(EDITOR_LABEL);
}

void DesignGamePanel::ShowWords() {
    // Remembers the orientation these words were laid out for; Update and StillFor compare it with
    // the screen to notice a turn.
    m_Sideways = engine::OrientationLayout::IsLandscape(engine::Screen::width(), engine::Screen::height());
    const size_t width = m_Sideways ? PROOF_WIDTH_SIDEWAYS : PROOF_WIDTH;
    if (engine::Text* text = m_ShareCodeText.get()) {
        const size_t shown = m_Sideways ? SHARE_CODE_SHOWN_SIDEWAYS : SHARE_CODE_SHOWN;
        std::string code = m_ShareCode;
        // The three dots count towards the limit: with 20 shown, a longer code keeps 17 characters
        // plus the dots. The limit must be at least 3, or the unsigned subtraction wraps round.
        if (code.size() > shown) code = code.substr(0, shown - 3) + "...";
        text->SetText("Share code (copied):\n" + code);
    }
    if (engine::Text* t = m_ProofText.get()) t->SetText(GameFrame::WrapWords(m_Proof, width));
    if (engine::Text* t = m_StuckText.get()) t->SetText(GameFrame::WrapWords(STUCK_LINE, width));
}

void DesignGamePanel::OnHint() {
    LevelDesignMgr* design = LevelDesignMgr::Instance();
    if (!design || m_IsEditing) return;
    // The position is noted before asking, since UpdatePlayCues drops a hint whose position
    // differs from the current one. A Pending answer leaves m_HintWanted set, and UpdatePlayCues
    // keeps asking until the real one comes.
    m_HintPosition = design->positionSerial();
    const HintKind hint = design->GetHint();
    m_HintWanted = hint == HintKind::Pending;
    ShowHint(hint);
}

void DesignGamePanel::ShowHint(HintKind hint) {
    // Pending has no look of its own, so the old glow goes out while the answer is awaited.
    if (hint == HintKind::Pending) hint = HintKind::None;
    if (hint == m_ShownHint) return;
    m_ShownHint = hint;
    // At most one of the three glows is lit. Stuck lights none of them, but staying in m_ShownHint
    // it lets UpdatePlayCues raise the stuck cue.
    MainGamePanel::SetGlow(m_ClockwiseGlow.get(), hint == HintKind::Clockwise);
    MainGamePanel::SetGlow(m_UnclockwiseGlow.get(), hint == HintKind::CounterClockwise);
    MainGamePanel::SetGlow(m_FlipGlow.get(), hint == HintKind::Half);
}

// The stuck line and the share code take turns: showing one hides the other. Repeated calls with
// the same value cost nothing, which matters as this is called each frame.
void DesignGamePanel::ShowStuckCue(bool show) {
    if (show == m_StuckShown) return;
    m_StuckShown = show;
    if (auto* t = m_StuckText.get()) t->gameObject()->SetActive(show);
    if (auto* t = m_ShareCodeText.get()) t->gameObject()->SetActive(!show);
    MainGamePanel::SetGlow(m_UndoGlow.get(), show);
}

void DesignGamePanel::UpdatePlayCues() {
    LevelDesignMgr* design = LevelDesignMgr::Instance();
    if (!design || m_IsEditing) {
        m_HintWanted = false;
        ShowHint(HintKind::None);
        ShowStuckCue(false);
        return;
    }
    // A hint belongs to the position it was asked on: any move or undo puts it out.
    if (design->positionSerial() != m_HintPosition) {
        m_HintWanted = false;
        ShowHint(HintKind::None);
    } else if (m_HintWanted && design->GetHint() != HintKind::Pending) {
        m_HintWanted = false;
        ShowHint(design->GetHint());
    }
    // The cue comes from the manager's own verdict or from a hint that was answered Stuck. The
    // latter waits until the board has stopped rotating.
    ShowStuckCue(design->IsStuck() || (m_ShownHint == HintKind::Stuck && !design->isRotating()));
}

void DesignGamePanel::EnterEditorMode() {
    m_IsEditing = true;
    if (auto* go = m_DesignModeObj.get()) go->SetActive(true);
    if (auto* go = m_PlayModeObj.get()) go->SetActive(false);
    if (auto* b = m_ModeBtn.get()) b->gameObject()->SetActive(true);
    if (auto* t = m_ProofText.get()) t->gameObject()->SetActive(false);
    if (LevelDesignMgr* design = LevelDesignMgr::Instance()) design->OnEnterEditorMode();
    // With m_IsEditing already true this takes the early branch, so the hint and the stuck cue go
    // out at once instead of at the next Update.
    UpdatePlayCues();
    SetPlayLabel(PLAY_LABEL);
}

void DesignGamePanel::SetPlayLabel(const std::string& text) {
    engine::Button* b = m_PlayBtn.get();
    if (!b) return;
    if (auto* label = b->gameObject()->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
}

std::string DesignGamePanel::playLabel() const {
    engine::Button* b = m_PlayBtn.get();
    auto* label = b ? b->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
    return label ? label->text() : std::string();
}

void DesignGamePanel::DropMarker() {
    if (auto* rt = m_ItemObjRt.get()) world().Destroy(rt->gameObject());
    m_ItemObjRt.Reset();
}

// Drops the old marker first, so there is at most one in hand. A template without the needed parts
// is destroyed before m_ItemObjRt points at it, which leaves the panel with no marker.
void DesignGamePanel::SpawnUIItem() {
    DropMarker();
    engine::GameObject* marker = engine::Resources::Instantiate(engine::Resources::Load(MARKER_TEMPLATE));
    if (!marker) return;
    auto* rt = marker->GetComponent<engine::RectTransform>();
    auto* btn = marker->GetComponent<FilledObjBtn>();
    if (!rt || !btn) {
        engine::Logger::Error("DesignGamePanel: the marker template lacks its rectangle or picture");
        world().Destroy(marker);
        return;
    }
    marker->transform().SetParent(&gameObject()->transform(), true);
    m_ItemObjRt = rt;
    m_MarkerFrame = world().frameCount();
    btn->SetType(m_ItemObjType);
    // Placed under the pointer at once, so it is not seen at the template's own position before
    // the next Update.
    if (auto* panelRt = gameObject()->GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition(panelRt->ScreenPointToLocal(engine::Input::mousePosition()));
}

void DesignGamePanel::Update() {
    // The level opened for editing brings its mode once the editor has read it.
    ShowLevelMode();
    if (engine::OrientationLayout::IsLandscape(engine::Screen::width(), engine::Screen::height()) != m_Sideways)
        ShowWords();
    UpdatePlayCues();
    engine::Vec2 pointer = engine::Input::mousePosition();
    // When both buttons go down in one frame, placing wins and the dismissal is dropped.
    bool place = engine::Input::GetMouseButtonDown(0);
    bool dismiss = !place && engine::Input::GetMouseButtonDown(1);
    // Runs before the marker check because it must keep track of the finger even with nothing in
    // hand; it may change all three values.
    FollowTouch(pointer, place, dismiss);
    engine::RectTransform* rt = m_ItemObjRt.get();
    if (!rt) return;
    // While play-testing the board's clicks are turns, not placements: the marker waits out of sight
    // until editing resumes.
    if (rt->gameObject()->activeSelf() != m_IsEditing) rt->gameObject()->SetActive(m_IsEditing);
    if (!m_IsEditing) return;
    // The marker sits under the pointer: canvas units from the panel's centre, y up.
    if (auto* panelRt = gameObject()->GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition(panelRt->ScreenPointToLocal(pointer));

    if (place) {
        // A press in the very frame the marker was made belongs to picking it, and must not also
        // put a piece on the board.
        if (world().frameCount() == m_MarkerFrame) return;
        LevelDesignMgr* design = LevelDesignMgr::Instance();
        GridItem* cell = design ? design->GetSelectedGridItem(pointer) : nullptr;
        // Off the cells nothing happens and the marker stays. It also stays after a placement, so
        // one pick can fill several cells.
        if (!cell) return;
        // A marker of kind None works as an eraser: it clears the cell it is pressed on.
        if (m_ItemObjType != FilledObjType::None)
            design->SpawnFilledObj(m_ItemObjType, cell);
        else
            design->ClearFilledObj(cell);
    } else if (dismiss) {
        DropMarker();
        m_ItemObjType = FilledObjType::None;
    }
}

// Returns 0 when the next Update would change something or a finger must be followed, and infinity
// when this panel can rest. A new condition in Update needs its twin here, or the change may wait
// unseen.
float DesignGamePanel::StillFor() const {
    constexpr float WAITS = std::numeric_limits<float>::infinity();
    LevelDesignMgr* design = LevelDesignMgr::Instance();
    if (!design) return WAITS;
    if (engine::Button* b = m_ModeBtn.get())
        if (auto* label = b->gameObject()->GetComponentInChildren<engine::Text>(true))
            if (label->text() != (design->levelMode() == LevelMode::Collect ? COLLECT_LABEL : ESCAPE_LABEL)) return 0.f;
    if (engine::OrientationLayout::IsLandscape(engine::Screen::width(), engine::Screen::height()) != m_Sideways)
        return 0.f;
    // The hint and the stuck cue as UpdatePlayCues would leave them.
    bool stuck = false;
    if (m_IsEditing) {
        // While editing, UpdatePlayCues clears any hint, so one that is still wanted or shown
        // means work is left.
        if (m_HintWanted || m_ShownHint != HintKind::None) return 0.f;
    } else {
        if (design->positionSerial() != m_HintPosition) {
            if (m_HintWanted || m_ShownHint != HintKind::None) return 0.f;
        } else if (m_HintWanted && design->GetHint() != HintKind::Pending) {
            return 0.f;
        }
        stuck = design->IsStuck() || (m_ShownHint == HintKind::Stuck && !design->isRotating());
    }
    // The text's own active state is compared too, in case it no longer agrees with the flag.
    if (stuck != m_StuckShown || (m_StuckText && m_StuckText->gameObject()->activeSelf() != stuck)) return 0.f;
    // A finger down is followed every frame: held still it becomes a long press.
    if (engine::Input::touchCount() > 0 || m_Touch) return 0.f;
    if (engine::RectTransform* rt = m_ItemObjRt.get()) {
        if (rt->gameObject()->activeSelf() != m_IsEditing) return 0.f;
        auto* panelRt = gameObject()->GetComponent<engine::RectTransform>();
        // Compared with the resting pointer, not the raw mouse: after a tap the marker sits where
        // the finger was, and the mouse position would look like a move still to be made.
        if (m_IsEditing && panelRt && rt->anchoredPosition() != panelRt->ScreenPointToLocal(RestingPointer()))
            return 0.f;
    }
    return WAITS;
}

// Gives the pointer FollowTouch would choose with no finger down, but leaves the members alone. If
// the finger lifted at (200, 300) while the mouse read (10, 10), the answer is (200, 300) until
// the mouse reads anything else.
engine::Vec2 DesignGamePanel::RestingPointer() const {
    const engine::Vec2 mouse = engine::Input::mousePosition();
    return m_FingerAt && mouse == m_MouseAtLift ? *m_FingerAt : mouse;
}

// The arguments come in holding the mouse's values. With no finger down, place and dismiss pass
// through unchanged, and only the pointer may be replaced.
void DesignGamePanel::FollowTouch(engine::Vec2& pointer, bool& place, bool& dismiss) {
    if (engine::Input::touchCount() == 0) {
        m_Touch.reset();
        // A lifted finger leaves the marker where it was, until the mouse moves.
        if (m_FingerAt && pointer == m_MouseAtLift)
            pointer = *m_FingerAt;
        else
            m_FingerAt.reset();
        return;
    }
    m_FingerAt = engine::Input::GetTouch(0).position;
    // Rewritten in each frame with a finger down, so after the lift it holds the mouse reading
    // from the last of them.
    m_MouseAtLift = pointer;
    const engine::Touch touch = engine::Input::GetTouch(0);
    const double now = world().unscaledTime();
    // A new track starts on a fresh touch, on the first one seen, or when another finger has
    // become the first. Whether it is over the UI is settled here once, so a finger that slides
    // from a button onto the board does not place a piece.
    if (touch.beganThisFrame || !m_Touch || m_Touch->finger != touch.fingerId) {
        auto& ui = world().System<engine::UIEventSystem>();
        m_Touch = TouchTrack{touch.fingerId, touch.position, now, ui.IsPointerOverUI(world(), touch.position), false};
    }
    // Where the finger is, the marker is: a phone has no pointer that hovers.
    pointer = touch.position;
    TouchTrack& t = *m_Touch;
    // Spent lasts until the track is replaced or dropped: a finger that strays too far and comes
    // back is still no tap.
    if ((touch.position - t.start).Length() > TAP_SLOP) t.spent = true;
    const bool ended = touch.phase == engine::TouchPhase::Ended;
    // Such a touch still carries the marker along, since the pointer is already set, but it
    // neither places nor dismisses.
    if (t.spent || t.overUi) return;
    // Tested before the lift, so a finger raised at or after LONG_PRESS_TIME counts as a long
    // press. Marking it spent lets it act only once and keeps the later lift from placing a piece.
    if (now - t.startTime >= LONG_PRESS_TIME) {
        t.spent = true;
        dismiss = m_ItemObjRt.get() != nullptr;
        return;
    }
    // A tap acts when the finger lifts, so that a press held on can still become a long press.
    if (ended) place = true;
}
